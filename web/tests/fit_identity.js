// matchchart fit in the WebAssembly build against the native program: for
// each command line of the table, the same exit status, the same bytes on
// standard output and error, and the same bytes in every file written. Also
// the portable math library's digests of a fixed sample in both builds.
// Usage: node fit_identity.js <site folder> <repository>, with
// RFKIT_NATIVE_BIN naming the native build's bin folder.
'use strict';
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { runProgram } = require('./wasm_program.js');
const { runNative } = require('./native_program.js');
const { firstDifference, runDifference } = require('./run_difference.js');

// Small loads in each of the file formats the fit reads. The values are a
// made-up antenna near 435 MHz: resistive near 30 ohms, reactance swinging
// through zero.
const kFixtures = {
  'ma.s1p': [
    '! magnitude and angle',
    '# MHz S MA R 50',
    '430 0.31 -150.2',
    '432.5 0.27 -171.9',
    '435 0.25 169.4',
    '437.5 0.28 148.0',
    '440 0.33 131.7',
    '',
  ].join('\n'),
  'ri.s1p': [
    '# GHz S RI R 50',
    '0.430 -0.2681 -0.1554',
    '0.4325 -0.2672 -0.0383',
    '0.435 -0.2459 0.0459',
    '0.4375 -0.2375 0.1483',
    '0.440 -0.2196 0.2466',
    '',
  ].join('\n'),
  'db.s1p': [
    '# MHz S DB R 50',
    '430 -10.17 -150.2',
    '432.5 -11.37 -171.9',
    '435 -12.04 169.4',
    '437.5 -11.06 148.0',
    '440 -9.63 131.7',
    '',
  ].join('\n'),
  'z.s1p': [
    '# MHz Z RI R 50',
    '430 28.5 -12.0',
    '435 31.0 2.5',
    '440 34.2 17.8',
    '',
  ].join('\n'),
};

const antenna = ['--load', 'antenna.s1p'];
const kCases = [
  // Lumped sections, the figures of the table.
  ['--point', '435:25,15', '--network', 'series-L,shunt-C'],
  ['--point', '435:25,15', '--point', '440:28,22', '--network', 'shunt-C,series-L', '--z0', '75'],
  [...antenna, '--points', '10', '--network', 'series-L,shunt-C,series-C,shunt-L', '--series', 'E24',
   '--q-l', '50', '--q-c', '300', '--json'],
  [...antenna, '--points', '5', '--network', 'series-LC,shunt-tank', '--csv'],
  [...antenna, '--points', '4', '--network', 'shunt-LC,series-tank', '--series', 'E96', '--json'],
  [...antenna, '--points', '3', '--network', 'series-R,shunt-R', '--series', 'E12'],
  // Lines and stubs.
  [...antenna, '--points', '5', '--network', 'shunt-line', '--zl', '50', '--v', '0.66', '--stub', 'open', '--json'],
  [...antenna, '--points', '5', '--network', 'series-line,shunt-line', '--zl', '75', '--stub', 'shorted'],
  [...antenna, '--points', '3', '--network', 'series-line,shunt-C', '--v', '0.8', '--len-max', '100mm', '--csv'],
  // A transformer.
  [...antenna, '--points', '4', '--network', 'transformer,series-C', '--json'],
  // Every input format.
  ['--load', 'ma.s1p', '--points', '5', '--network', 'series-C,shunt-L', '--json'],
  ['--load', 'ri.s1p', '--points', '5', '--network', 'series-C,shunt-L', '--json'],
  ['--load', 'db.s1p', '--points', '5', '--network', 'series-C,shunt-L', '--json'],
  ['--load', 'z.s1p', '--at', '432,438', '--network', 'shunt-C,series-L', '--series', 'E48', '--csv'],
  // The files: Touchstone in both formats, the chart.
  [...antenna, '--points', '6', '--network', 'series-L,shunt-C', '--series', 'E24', '--q-l', '80',
   '--write-s2p', 'net.s2p', '--write-s1p', 'matched.s1p'],
  [...antenna, '--points', '6', '--network', 'series-L,shunt-C', '--q-c', '200', '--write-s2p', 'net.s2p',
   '--write-s1p', 'matched.s1p', '--touchstone-format', 'MA', '--json'],
  ['--load', 'db.s1p', '--points', '5', '--network', 'shunt-line,series-line', '--write-s2p', 'lines.s2p',
   '--touchstone-format', 'RI'],
  [...antenna, '--points', '10', '--network', 'series-L,shunt-C', '--series', 'E24', '--plot', 'chart.svg'],
  [...antenna, '--points', '5', '--network', 'shunt-line', '--stub', 'open', '--plot', 'lines.svg', '--grid', 'zy'],
  ['--load', 'ma.s1p', '--points', '5', '--network', 'transformer,shunt-C', '--plot', 'y.svg', '--grid', 'y', '--csv'],
  // Loads the fit refuses, and a command line in error.
  ['--point', '435:0,15', '--network', 'series-L'],
  ['--point', '435:-5,15', '--network', 'series-L,shunt-C', '--json'],
  ['--point', '435:25,15', '--network', 'series-L,bogus'],
];

async function main() {
  const [site, repository] = process.argv.slice(2);
  const bin = process.env.RFKIT_NATIVE_BIN;
  if (!site || !repository || !bin) {
    console.error('usage: RFKIT_NATIVE_BIN=<native bin folder> node fit_identity.js <site folder> <repository>');
    process.exit(2);
  }
  let passed = 0, failed = 0;

  // The library itself: one digest line per function.
  const nativeDigest = spawnSync(path.join(bin, '..', 'tests', 'portable_math_digest'), { encoding: 'latin1' });
  const webDigest = spawnSync(process.execPath, [path.join(site, '..', 'tests', 'portable_math_digest.js')],
                              { encoding: 'latin1' });
  let report = '';
  if (nativeDigest.status !== 0 || webDigest.status !== 0 || !nativeDigest.stdout) {
    report = `the digest programs did not run (native ${nativeDigest.status}, web ${webDigest.status})\n` +
             (nativeDigest.stderr || '') + (webDigest.stderr || '');
  } else {
    report = firstDifference('the digests of the portable math library', nativeDigest.stdout, webDigest.stdout);
  }
  if (report) {
    ++failed;
    console.log('FAIL portable math digests\n' + report);
  } else {
    ++passed;
  }

  const files = { ...kFixtures, 'antenna.s1p': fs.readFileSync(path.join(repository, 'examples/antenna.s1p'), 'latin1') };
  const setupFiles = Object.entries(files).map(([name, bytes]) => ({ name, bytes }));
  for (const args of kCases) {
    const line = 'matchchart fit ' + args.join(' ');
    const native = runNative(bin, 'matchchart', ['fit', ...args], files);
    const web = await runProgram(site, 'matchchart', { args: ['fit', ...args], setupFiles });
    for (const name of Object.keys(files)) web.files.delete(name);
    const report = runDifference(native, web);
    if (report) {
      ++failed;
      console.log(`FAIL ${line}\n${report}`);
    } else {
      ++passed;
    }
  }
  // The one difference on purpose: PNG charts are cairo's, which the web
  // build lacks, so there a .png is a usage error before anything is done.
  const png = await runProgram(site, 'matchchart', {
    args: ['fit', '--point', '435:25,15', '--network', 'series-L,shunt-C', '--plot', 'chart.png'] });
  const pngMessage = "matchchart fit: --plot writes FILE.svg in this build (its PNG charts need cairo, which it lacks), not 'chart.png'";
  if (png.status !== 2 || !png.stderr.startsWith(pngMessage + '\n') || png.stdout || png.files.size) {
    ++failed;
    console.log(`FAIL the web build's --plot chart.png: status ${png.status}, standard error ${JSON.stringify(png.stderr)}`);
  } else {
    ++passed;
  }
  console.log(`matchchart fit, web against native: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(2); });
