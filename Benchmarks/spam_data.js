// What the page spam rules' evaluation and benchmark share: loading a copy of the rules and reading
// labelled comments from a CSV file or a test fixture, as a page shows them.
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const RULES = path.join(__dirname, '..', 'Resources', 'ext', 'spam.js');

// The rules of a script file (the shipped one unless another is named), in a context of their own.
function loadRules(file = RULES) {
  const context = vm.createContext({});
  vm.runInContext(fs.readFileSync(file, 'utf8') + '\n;globalThis.VtxSpam = VtxSpam;', context);
  return context.VtxSpam;
}

// RFC 4180 rows: quoted fields may hold commas, doubled quotes and line breaks.
function parseCsv(text) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const ch = text[i];
    if (quoted) {
      if (ch === '"' && text[i + 1] === '"') { field += '"'; i++; }
      else if (ch === '"') quoted = false;
      else field += ch;
    } else if (ch === '"') quoted = true;
    else if (ch === ',') { row.push(field); field = ''; }
    else if (ch === '\n' || ch === '\r') {
      if (ch === '\r' && text[i + 1] === '\n') i++;
      row.push(field); field = '';
      if (row.length > 1 || row[0] !== '') rows.push(row);
      row = [];
    } else field += ch;
  }
  if (field !== '' || row.length) { row.push(field); rows.push(row); }
  return rows;
}

function asShown(s) {
  return s.replace(/<br\s*\/?>/gi, '\n').replace(/<[^>]+>/g, '')
    .replace(/&#(\d+);/g, (_, d) => String.fromCodePoint(Number(d)))
    .replace(/&#x([0-9a-f]+);/gi, (_, h) => String.fromCodePoint(parseInt(h, 16)))
    .replace(/&quot;/g, '"').replace(/&apos;/g, "'").replace(/&lt;/g, '<').replace(/&gt;/g, '>')
    .replace(/&amp;/g, '&').replace(/\uFEFF/g, '').trim();
}

// A fixture of the tests (comments with "expect", replies nested) reads as the same columns.
function fromFixture(json) {
  const out = [['CONTENT', 'CLASS', 'AUTHOR']];
  const walk = (list) => {
    for (const c of list || []) {
      if (!c.owner && c.expect !== 'youtube') out.push([c.text || '', c.expect ? '1' : '0', c.author || c.user || '']);
      walk(c.replies);
    }
  };
  walk(json.comments);
  return out;
}

// The comments of a file as {text, label, author}; throws with a reason the reader can act on.
// Texts are read as a page shows them unless raw; the author is left out when textOnly.
function readComments(file, { raw = false, textOnly = false } = {}) {
  const input = fs.readFileSync(file, 'utf8').replace(/^\uFEFF/, '');
  const rows = file.endsWith('.json') ? fromFixture(JSON.parse(input)) : parseCsv(input);
  const head = (rows.shift() || []).map((h) => h.trim().toUpperCase());
  const col = (name) => head.indexOf(name);
  const [iText, iClass, iAuthor] = [col('CONTENT'), col('CLASS') >= 0 ? col('CLASS') : col('TAG'), col('AUTHOR')];
  if (iText < 0 || iClass < 0) throw new Error(`${file}: the header needs CONTENT and CLASS (or TAG) columns`);
  return rows.map((r) => ({
    text: raw ? r[iText] || '' : asShown(r[iText] || ''),
    label: String(r[iClass]).trim() === '1',
    author: iAuthor >= 0 && !textOnly ? r[iAuthor] || '' : '',
  }));
}

module.exports = { RULES, loadRules, readComments };
