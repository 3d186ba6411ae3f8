#!/usr/bin/env node
// Speed of the page spam rules (Resources/ext/spam.js) against a baseline measured in the same run:
// reading the same texts as the rules start to (NFKC and lower case). Prints comments per second,
// the ratio to that baseline and, with --against, the same for an earlier copy of the rules and the
// ratio of the two. Then long texts of a few shapes at growing lengths: the time per text and its
// growth for 10x the length (linear is about 10x).
// Not part of the build; run by hand:
//   node Benchmarks/spam_bench.js [FILE.csv...] [--against OLD_spam.js] [--rounds N]
// Without files the comments of the test fixtures are the corpus (files are read as spam_eval reads
// them). Rounds alternate the copies of the rules; each figure is the median of the rounds.
'use strict';
const path = require('path');
const { loadRules, readComments } = require('./spam_data');

const args = process.argv.slice(2);
const valueOf = (name) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : undefined; };
const against = valueOf('--against');
const rounds = Number(valueOf('--rounds') || 7);
const files = args.filter((a, i) => !a.startsWith('--') && !['--against', '--rounds'].includes(args[i - 1]));
if (!Number.isInteger(rounds) || rounds < 1 || (args.includes('--against') && !against)) {
  console.error('usage: node spam_bench.js [FILE.csv...] [--against OLD_spam.js] [--rounds N]');
  process.exit(2);
}

const fixtures = ['youtube', 'instagram'].map((site) => path.join(__dirname, '..', 'Tests', 'Fixtures', site, 'comments-mixed.json'));
let corpus;
let copies;
try {
  corpus = (files.length ? files : fixtures).flatMap((f) => readComments(f)).map((c) => ({ id: 'x', text: c.text, authorName: c.author, likeCount: 0 }));
  copies = [['now', loadRules()]];
  if (against) copies.push(['against', loadRules(against)]);
} catch (e) {
  console.error(e.message);
  process.exit(2);
}
// At least about 20,000 verdicts a round, whatever the corpus.
const repeat = Math.max(1, Math.ceil(20000 / Math.max(1, corpus.length)));
const owners = new Set(['@channelowner']);

let sink = 0;
function timed(work) {
  const t0 = process.hrtime.bigint();
  work();
  return Number(process.hrtime.bigint() - t0) / 1e6;
}
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const baseline = () => { for (let r = 0; r < repeat; r++) for (const c of corpus) sink += c.text.normalize('NFKC').toLowerCase().length; };
const judging = (rules) => () => { for (let r = 0; r < repeat; r++) for (const c of corpus) sink += rules.judge(c, {}, owners).score; };

const times = { baseline: [] };
for (const [name] of copies) times[name] = [];
for (let round = 0; round < rounds + 1; round++) {
  // The first round warms the engine up and is not counted.
  const order = round % 2 ? [...copies].reverse() : copies;
  const b = timed(baseline);
  const t = order.map(([name, rules]) => [name, timed(judging(rules))]);
  if (round === 0) continue;
  times.baseline.push(b);
  for (const [name, ms] of t) times[name].push(ms);
}
const n = corpus.length * repeat;
const base = median(times.baseline);
console.log(`corpus: ${corpus.length} comments, ${repeat} times a round, ${rounds} rounds`);
console.log(`baseline (NFKC + lower case) ${(n / base * 1000).toFixed(0).padStart(10)} comments/s`);
for (const [name] of copies) {
  const ms = median(times[name]);
  console.log(`rules (${name.padEnd(7)})            ${(n / ms * 1000).toFixed(0).padStart(10)} comments/s   ${(ms / base).toFixed(2)}x baseline time`);
}
if (against) console.log(`now / against: ${(median(times.now) / median(times.against)).toFixed(3)}x the time`);

// Long texts: a hostile or simply long comment must not cost more than its length.
const shapes = [
  ['english words', 'check out my new video and subscribe to me please '],
  ['korean words', '제 채널 구독 부탁드려요 영상 잘 봤습니다 '],
  ['letters apart', 's u b '],
  ['dots', 'ab.cd.'],
  ['digits and signs', '$1 + $2 = 3 visit '],
  ['no spaces', 'subscribemychannelplease'],
];
for (const [label, unit] of shapes) {
  console.log(`\na long text of "${unit.trim()}" repeated (${label}):`);
  let last = {};
  for (const length of [1000, 10000, 100000]) {
    const text = unit.repeat(Math.ceil(length / unit.length)).slice(0, length);
    const item = { id: 'x', text, authorName: '@a', likeCount: 0 };
    const cells = copies.map(([name, rules]) => {
      const reps = Math.max(1, Math.round(200000 / length));
      const ms = median(Array.from({ length: 5 }, () => timed(() => { for (let r = 0; r < reps; r++) sink += rules.judge(item, {}, owners).score; }))) / reps;
      const growth = last[name] ? `${(ms / last[name]).toFixed(1)}x for 10x` : '';
      last[name] = ms;
      return `${name} ${ms.toFixed(3)} ms ${growth}`.trim();
    });
    console.log(`  ${String(length).padStart(6)} chars: ${cells.join('   ')}`);
  }
}
console.log(`(sink ${sink > 0 ? 'used' : 'empty'})`);
