// The comparison of one command line run natively and in WebAssembly: the
// exit status, both output streams and every file written, each difference
// shown where it starts with a little context. Shared by the identity tests.
'use strict';

/// Where two texts first differ, with a little context on both sides; ''
/// for equal texts.
function firstDifference(what, a, b) {
  if (a === b) return '';
  let i = 0;
  while (i < a.length && i < b.length && a[i] === b[i]) ++i;
  const from = Math.max(0, i - 40);
  return `${what} differs at byte ${i}:\n  native: ${JSON.stringify(a.slice(from, i + 40))}\n` +
         `  web:    ${JSON.stringify(b.slice(from, i + 40))}\n`;
}

/// Every difference between a native run and a web run (as runNative and
/// runProgram give them), or '' where they are the same. A run that prints
/// nothing at all is reported too: it could not show a difference.
function runDifference(native, web) {
  let report = native.error ? 'native: ' + native.error + '\n' : '';
  if (web.error) report += 'web: ' + web.error + '\n';
  if (native.status !== web.status) report += `exit status ${web.status}, native ${native.status}\n`;
  report += firstDifference('standard output', native.stdout, web.stdout);
  report += firstDifference('standard error', native.stderr, web.stderr);
  const names = new Set([...native.files.keys(), ...web.files.keys()]);
  for (const name of [...names].sort()) {
    if (!native.files.has(name)) report += `only the web build wrote ${name}\n`;
    else if (!web.files.has(name)) report += `only the native build wrote ${name}\n`;
    else report += firstDifference('file ' + name, native.files.get(name), web.files.get(name));
  }
  if (!report && !native.stdout && !native.stderr) report = 'the native program printed nothing\n';
  return report;
}

module.exports = { firstDifference, runDifference };
