#!/usr/bin/env node
// Measures the page-side spam rules (Resources/ext/spam.js, loaded as it is) on labelled CSV files:
// prints precision, recall, the reason codes used, the false alarms and the misses.
// Not part of the build; run by hand:
//   node Benchmarks/spam_eval.js FILE.csv... [--before OLD_spam.js] [--text-only] [--raw] [--quiet]
// A CSV file has a header row naming at least CONTENT (the comment) and CLASS or TAG (1 spam, 0 not);
// AUTHOR is passed as the author's name unless --text-only. Texts are read as a page shows them
// (<br> as a line break, HTML entities decoded) unless --raw. A test fixture (.json) works too.
// With --before, an earlier copy of the rules is measured on the same files in the same run, and
// each file gets a line of both figures; the lists of false alarms and misses are the current rules'.
// The development sets are public and stay outside the repository: Youtube04-Eminem.csv of the
// YouTube Spam Collection (UCI; its first 448 rows), the Avengers, PlayStation4 and PewDiePie files of
// github.com/tuliocasagrande/youtube-spam-experiment (first data commits; TAG is the label) and the
// PewDiePie rows of its later data/PewDiePie-gRyPjRrjS34.original that the first file does not hold,
// and Instagram comments rated for scams (github.com/ScamSpot/scamspot_ig-comment-scraper,
// data/comments-rated.csv, columns renamed: msg as CONTENT, scam as CLASS).
'use strict';
const { loadRules, readComments } = require('./spam_data');

const args = process.argv.slice(2);
const flags = new Set(args.filter((a) => a.startsWith('--') && a !== '--before'));
const beforeAt = args.indexOf('--before');
const before = beforeAt >= 0 ? args[beforeAt + 1] : null;
const files = args.filter((a, i) => !a.startsWith('--') && (beforeAt < 0 || i !== beforeAt + 1));
if (!files.length || (beforeAt >= 0 && !before)) {
  console.error('usage: node spam_eval.js FILE.csv... [--before OLD_spam.js] [--text-only] [--raw] [--quiet]');
  process.exit(2);
}

let rules, oldRules;
try {
  rules = loadRules();
  oldRules = before ? loadRules(before) : null;
} catch (e) {
  console.error(`cannot load the rules: ${e.message}`);
  process.exit(2);
}

function measure(spam, comments) {
  const m = { tp: 0, fp: 0, fn: 0, tn: 0, misses: [], alarms: [], codes: {} };
  for (const { text, label, author } of comments) {
    const v = spam.judge({ id: 'x', text, authorName: author, likeCount: 0 }, {}, new Set());
    const flagged = v.state === 'spam';
    if (flagged) for (const c of v.reason.split(',')) m.codes[c] = (m.codes[c] || 0) + 1;
    if (flagged && label) m.tp++;
    else if (flagged) { m.fp++; m.alarms.push(`[${v.reason}] ${text}`); }
    else if (label) { m.fn++; m.misses.push(text); }
    else m.tn++;
  }
  return m;
}
const figures = (m) => {
  const precision = m.tp + m.fp ? m.tp / (m.tp + m.fp) : 1;
  const recall = m.tp + m.fn ? m.tp / (m.tp + m.fn) : 1;
  return `precision ${precision.toFixed(3)}  recall ${recall.toFixed(3)}`;
};
const oneLine = (s) => s.replace(/\s+/g, ' ').slice(0, 200);

const total = { now: { tp: 0, fp: 0, fn: 0, tn: 0 }, then: { tp: 0, fp: 0, fn: 0, tn: 0 } };
const add = (sum, m) => { for (const k of ['tp', 'fp', 'fn', 'tn']) sum[k] += m[k]; };
for (const file of files) {
  let comments;
  try {
    comments = readComments(file, { raw: flags.has('--raw'), textOnly: flags.has('--text-only') });
  } catch (e) {
    console.error(e.message);
    process.exit(2);
  }
  const m = measure(rules, comments);
  add(total.now, m);
  if (files.length > 1) console.log(`== ${file}`);
  if (!flags.has('--quiet')) {
    console.log(`-- false alarms (${m.alarms.length})`);
    for (const a of m.alarms) console.log('  ' + oneLine(a));
    console.log(`-- misses (${m.misses.length})`);
    for (const s of m.misses) console.log('  ' + oneLine(s));
  }
  console.log(`codes: ${Object.entries(m.codes).sort((a, b) => b[1] - a[1]).map(([c, n]) => `${c} ${n}`).join(', ')}`);
  console.log(`comments ${comments.length}: spam ${m.tp + m.fn}, caught ${m.tp}, false alarms ${m.fp}, misses ${m.fn}`);
  if (oldRules) {
    const o = measure(oldRules, comments);
    add(total.then, o);
    console.log(`before: ${figures(o)}   now: ${figures(m)}`);
  } else {
    console.log(figures(m));
  }
}
if (files.length > 1) {
  console.log('== all files');
  console.log(oldRules ? `before: ${figures(total.then)}   now: ${figures(total.now)}` : figures(total.now));
}
