// Transcript case files (programs/*/transcripts/*.case) read into bytes, the
// same way tests/transcript_runner.cpp reads them: sections opened by
// "--- <kind> [name]", escapes \r \n \t \e \\ \xHH, a "\" at a line end
// dropping that line's line feed, "#!" lines and lines before the first
// section left out. Bytes are held as latin1 strings, one char a byte.
'use strict';
const fs = require('fs');

function unescape(text) {
  let out = '';
  let dropped = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (c !== '\\') { out += c; continue; }
    if (i + 1 === text.length) { dropped = true; break; }
    const e = text[++i];
    if (e === 'r') out += '\r';
    else if (e === 'n') out += '\n';
    else if (e === 't') out += '\t';
    else if (e === 'e') out += '\x1b';
    else if (e === '\\') out += '\\';
    else if (e === 'x') {
      if (i + 2 >= text.length) throw new Error('bad \\x escape');
      out += String.fromCharCode(parseInt(text.substr(i + 1, 2), 16));
      i += 2;
    } else throw new Error('unknown escape \\' + e);
  }
  return { text: out, dropped };
}

function joined(section, lineBased) {
  let out = '';
  for (const line of section.lines) {
    const { text, dropped } = unescape(line);
    out += text;
    if (lineBased && !dropped) out += '\n';
  }
  return out;
}

/// { input, output (null when not checked), exit, args, setupFiles, setupDirs,
///   files: [{name, bytes}], noFiles: [name] }
function readCase(path) {
  const text = fs.readFileSync(path).toString('latin1');
  const lines = text.split('\n');
  if (lines.length && lines[lines.length - 1] === '') lines.pop();
  const sections = [];
  for (const line of lines) {
    if (line.startsWith('--- ')) {
      const rest = line.substring(4).trim();
      const space = rest.search(/\s/);
      sections.push({ kind: space < 0 ? rest : rest.substring(0, space),
                      name: space < 0 ? '' : rest.substring(space).trim(), lines: [] });
    } else if (sections.length && !line.startsWith('#!')) {
      sections[sections.length - 1].lines.push(line);
    }
  }
  const c = { input: '', output: null, exit: 0, args: [], setupFiles: [], setupDirs: [], files: [], noFiles: [] };
  for (const s of sections) {
    if (s.kind === 'input') c.input += joined(s, true);
    else if (s.kind === 'input-raw') c.input += joined(s, false);
    else if (s.kind === 'output') c.output = (c.output || '') + joined(s, false);
    else if (s.kind === 'output-text') c.output = (c.output || '') + joined(s, true);
    else if (s.kind === 'setup-file') c.setupFiles.push({ name: s.name, bytes: joined(s, false) });
    else if (s.kind === 'setup-dir') c.setupDirs.push(s.name);
    else if (s.kind === 'args') c.args = s.lines.map(l => unescape(l).text);
    else if (s.kind === 'exit') { for (const l of s.lines) if (l !== '') c.exit = parseInt(l, 10); }
    else if (s.kind === 'file' || s.kind === 'file-text') c.files.push({ name: s.name, bytes: joined(s, s.kind === 'file-text') });
    else if (s.kind === 'no-file') c.noFiles.push(s.name);
    else throw new Error(path + ': unknown section kind ' + s.kind);
  }
  return c;
}

/// Bytes made visible for a mismatch report.
function visible(bytes) {
  let out = '';
  for (const ch of bytes) {
    const c = ch.charCodeAt(0);
    if (ch === '\r') out += '\\r';
    else if (ch === '\n') out += '\\n\n';
    else if (ch === '\t') out += '\\t';
    else if (ch === '\\') out += '\\\\';
    else if (c < 32 || c >= 127) out += '\\x' + c.toString(16).toUpperCase().padStart(2, '0');
    else out += ch;
  }
  return out;
}

/// An empty string when equal, else where and how they differ.
function difference(what, expected, actual) {
  if (expected === actual) return '';
  let at = 0;
  while (at < expected.length && at < actual.length && expected[at] === actual[at]) ++at;
  const from = Math.max(0, at - 200);
  return `MISMATCH in ${what} at byte ${at} (expected ${expected.length} bytes, got ${actual.length})\n` +
         `--- expected (from byte ${from})\n${visible(expected.substr(from, 600))}\n` +
         `--- actual (from byte ${from})\n${visible(actual.substr(from, 600))}\n---\n`;
}

module.exports = { readCase, difference, visible };
