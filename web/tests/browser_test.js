// The pages in headless Chromium, served from 127.0.0.1: every transcript
// case typed into the terminal page gives the native program's bytes and
// the terminal shows them; matchchart's screen in the page is each frame
// of its scripted run; the matching and line pages give the command line's
// numbers. Screenshots of each page go to <output folder>.
// Usage: node browser_test.js <site folder> <repository> <output folder>
// Exit status 77 when the browser cannot start (the test is skipped).
'use strict';
const fs = require('fs');
const path = require('path');
const { serve } = require('../serve.js');
const { readCase, difference, visible } = require('./transcript_case.js');
const { runNative } = require('./native_program.js');
const { execFileSync } = require('child_process');
const { satisfies } = require('./node_engines.js');

// A Node older than the pinned playwright-core takes would end in its own
// message; the browser part is skipped instead, naming the reason and the fix
// (web/tests/node_engines.js fails the set-up where the pin itself is wrong).
let chromium;
try {
  const driver = JSON.parse(fs.readFileSync(path.join(__dirname, '../node_modules/playwright-core/package.json'), 'utf8'));
  const needs = (driver.engines || {}).node;
  if (needs && !satisfies(process.versions.node, needs)) {
    console.log(`SKIPPED: playwright-core ${driver.version} needs Node ${needs}, this is Node ${process.versions.node}: ` +
                'install a newer nodejs, or pin a playwright-core that takes this Node in web/package-lock.json');
    process.exit(77);
  }
  ({ chromium } = require('playwright-core'));
} catch (e) {
  console.log('SKIPPED: playwright-core is not installed (run npm ci in web/)');
  process.exit(77);
}

// Debian's chromium, or Ubuntu's name for it.
const kBrowser = process.env.RFKIT_CHROMIUM ||
  ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p)) || '/usr/bin/chromium';
const kFlags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];

/// The lines a terminal shows for bytes written to it: CR back to column 1,
/// LF to the next line (the terminal adds the CR), long lines left whole
/// (the page's buffer joins wrapped rows), trailing blanks dropped.
function shownLines(bytes) {
  const lines = [];
  let line = [], column = 0;
  for (const ch of bytes) {
    if (ch === '\n') { lines.push(line.join('').replace(/ +$/, '')); line = []; column = 0; }
    else if (ch === '\r') column = 0;
    else if (ch === '\b') column = Math.max(0, column - 1);
    else { line[column++] = ch; for (let i = 0; i < column; ++i) if (line[i] === undefined) line[i] = ' '; }
  }
  lines.push(line.join('').replace(/ +$/, ''));
  while (lines.length && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

const printable = (text) => /^[\x20-\x7e\n]*$/.test(text);

async function consoleCase(page, program, c) {
  await page.evaluate(([p, a, f]) => window.rfkit.start(p, a, { echo: false, files: f }),
                      [program, c.args, c.setupFiles.map((x) => ({ name: x.name, bytes: Array.from(x.bytes, (ch) => ch.charCodeAt(0)) }))]);
  await page.evaluate(([p, s]) => new Promise((resolve) => {
    // Files are written before the program runs; wait for its start.
    const ready = () => (window.rfkit.state() && window.rfkit.state().program === p ? resolve() : setTimeout(ready, 5));
    ready();
  }), [program, '']);
  if (printable(c.input)) {
    await page.evaluate((text) => { window.rfkit.type(text); window.rfkit.pipe(''); }, c.input);
  } else {
    await page.evaluate((text) => window.rfkit.pipe(text), c.input);
  }
  const status = await page.evaluate(() => Promise.race([
    window.rfkit.finished(), new Promise((resolve) => setTimeout(() => resolve('timeout'), 60000))]));
  let report = status === c.exit ? '' : `exit status ${status}, expected ${c.exit}\n`;
  if (c.output !== null) {
    const bytes = await page.evaluate(() => window.rfkit.stdout());
    report += difference('standard output', c.output, bytes);
    const lines = (await page.evaluate(() => window.rfkit.lines())).map((l) => l.replace(/\s+$/, ''));
    const expected = shownLines(c.output);
    if (JSON.stringify(lines) !== JSON.stringify(expected)) {
      let at = 0;
      while (at < lines.length && lines[at] === expected[at]) ++at;
      report += `the terminal shows other lines from line ${at + 1}:\n  expected ${JSON.stringify(expected[at])}\n  shown    ${JSON.stringify(lines[at])}\n`;
    }
  }
  for (const f of c.files) {
    const bytes = await page.evaluate((name) => window.rfkit.file(name), f.name);
    if (bytes === null) report += `the program left no file ${f.name}\n`;
    else report += difference('file ' + f.name, f.bytes, bytes);
  }
  return report;
}

/// The rows of each frame of a scripted matchchart run (rows 1 ... 24).
function frames(output) {
  const all = output.split('\n');
  const out = [];
  let rows = [];
  for (const line of all) {
    if (line === '-'.repeat(80)) { out.push(rows); rows = []; } else rows.push(line);
  }
  return out;
}

let chartShot = null;  // where the first screen with a chart is kept

async function matchchartCase(page, c) {
  const expected = frames(c.output);
  const lines = c.input.split('\n');
  if (lines.length && lines[lines.length - 1] === '') lines.pop();
  await page.evaluate(() => window.rfkit.start('matchchart', [], { echo: false, sleepScale: 0 }));
  const waiting = () => page.waitForFunction(() => {
    const s = window.rfkit.state();
    return s && (s.waitingRaw || s.status !== null);
  }, null, { timeout: 30000, polling: 10 });
  let report = '';
  for (let i = 0; i <= lines.length && i < expected.length; ++i) {
    await waiting();
    const state = await page.evaluate(() => window.rfkit.state());
    if (state.status !== null) break;
    const screen = await page.evaluate(() => window.rfkit.screen());
    if (chartShot && screen.some((row) => /[\u2801-\u28ff]/.test(row))) {
      await page.screenshot({ path: chartShot });
      chartShot = null;
    }
    // Pixel cells show as braille, which a scripted frame shows as blanks.
    const shown = screen.slice(0, 24).map((row) => row.replace(/[\u2800-\u28ff]/g, ' ').replace(/ +$/, ''));
    while (shown.length && shown[shown.length - 1] === '') shown.pop();
    const want = expected[i].slice();
    while (want.length && want[want.length - 1] === '') want.pop();
    if (JSON.stringify(shown) !== JSON.stringify(want)) {
      report += `frame ${i + 1}: the page shows\n${shown.join('\n')}\n--- where the scripted run shows\n${want.join('\n')}\n`;
      break;
    }
    if (i === lines.length) break;
    const line = lines[i];
    const key = state.lineMode ? line + '\r' : (line.length === 1 ? line : '\r');
    await page.evaluate((k) => window.rfkit.type(k), key);
  }
  return report;
}

/// The data rows of a native tracecalc table (after its heads and units), as
/// words: the reference for the page's cells, printed by C's %.6g.
const tableRows = (text, count) => text.split('\n').slice(2, 2 + count).map((l) => l.trim().split(/\s+/));

/// The line page with the values typed into its form (or files picked),
/// against the native command line: the same JSON rows value for value, the
/// cells the native table's six-digit texts, the full values in tooltips, in
/// what is copied and in the CSV and JSON offered; a wide table scrolls in
/// its box with its first column in view; a sweep's plot is the command
/// line's --plot file, byte for byte, shown as an image and offered.
async function linePage(page, address, native, outputFolder) {
  const ownLaminates = '# a laminate of the test\nname,er,tand,f_GHz,heights_mm,description\nTESTBOARD,3.2,0.004,5,0.5 1,a board of the test\n';
  const cases = 'w,h,er\n1,0.8,3.5\n2.5,1.6,4.4\n';
  const kCases = [
    { structure: 'microstrip', values: { w: '3', h: '1.6', er: '4.4' } },
    { structure: 'microstrip', values: { zo: '50', h: '1.6', er: '4.4' } },
    { structure: 'stripline', values: { w: '0.5', h: '1.6mm', er: '2.2' } },
    { structure: 'microstrip', values: { w: '1:3:1', h: '62mil', er: '3.66', f: '2.4GHz' } },
    { structure: 'microstrip', values: { zo: '50', h: '0.508', substrate: 'RO4350B', f: '2.4GHz', len: '10' }, shot: 'line-substrate.png' },
    { structure: 'microstrip', values: { zo: '50', h: '1.6', er: '4.4', t: '0.035', tand: '0.02', rough: '1um', f: '1:20:1', deg: '90' },
      wide: true, shot: 'line-wide.png',
      headings: { H_mm: ['H', 'mm'], Zo_target_ohm: ['Zo_target', 'Ω'], alpha_c_dB_per_m: ['alpha_c', 'dB/m'], delta_um: ['delta', 'µm'],
                  L_nH_per_m: ['L', 'nH/m'], eff_f: ['eff_f', ''], delay_ps: ['delay', 'ps'], model: ['model', ''] } },
    { structure: 'cpw', values: { w: '0.5', s: '0.2', h: '0.8', er: '4.4', grounded: true, t: '0.035', f: '5' } },
    { structure: 'stripline', values: { w: '0.2:1.4:0.2', h: '1.6', er: '2.2,4.4' }, plot: true, shot: 'line-plot.png' },
    { structure: 'microstrip', values: { w: '3:3:1', h: '1.6', er: '4.4' } },
    { structure: 'solve microstrip', values: { w: '3', h: '1.6', er: '4.4', t: '0.035' }, solve: true, shot: 'line-solve.png',
      headings: { Zo_error_pct: ['Zo_error', '%'], C_pF_per_m: ['C', 'pF/m'], nodes: ['nodes', ''] } },
    { structure: 'solve stripline', values: { w: '1', h: '2', er: '2.2', offset: '0.3' }, solve: true },
    { structure: 'microstrip', values: { w: '1', h: '0.5', er: '3.5', verify: true }, solve: true },
    { structure: 'microstrip', values: { zo: '50', h: '1', substrate: 'TESTBOARD' }, files: { substrates: { name: 'my boards.csv', text: ownLaminates } } },
    { structure: 'microstrip', values: {}, files: { input: { name: 'cases.csv', text: cases } } },
  ];
  let report = '';
  await page.goto(address + 'line.html');
  await page.waitForFunction(() => document.body.dataset.ready === 'yes');
  const structures = await page.evaluate(() => Array.from(document.querySelectorAll('#structure option'), (o) => o.value));
  for (const want of ['microstrip', 'stripline', 'cpw', 'coplanar', 'solve microstrip', 'solve stripline', 'solve cpw', 'solve coplanar'])
    if (!structures.includes(want)) report += `line page: no structure "${want}" to choose (it offers ${structures.join(', ')})\n`;
  for (const c of kCases) {
    await page.selectOption('#structure', c.structure);
    await page.waitForFunction((s) => document.getElementById('command').textContent.startsWith(`tracecalc ${s} --json`) &&
                               document.querySelector('#options input'), c.structure);
    const files = {};
    for (const [name, file] of Object.entries(c.files || {})) {
      await page.setInputFiles(`#options input[name="${name}"]`, { name: file.name, mimeType: 'text/csv', buffer: Buffer.from(file.text) });
      files[name] = await page.evaluate((n) => new Promise((resolve) => {
        const look = () => { const m = / --(\S+) (\S+)/g; const t = document.getElementById('command').textContent;
          for (const x of t.matchAll(m)) if (x[1] === n) { resolve(x[2]); return; } setTimeout(look, 10); };
        look();
      }), name);
    }
    for (const [name, value] of Object.entries(c.values)) {
      if (value === true) await page.check(`#options input[name="${name}"]`);
      else await page.fill(`#options input[name="${name}"]`, value);
    }
    if (c.solve && await page.isHidden('#solve')) report += `line page, ${c.structure}: no Solve button\n`;
    if (c.solve) await page.click('#solve');
    // The page runs its options in the form's order; the native run takes the same command.
    try {
      await page.waitForFunction((values) => {
        const shown = document.getElementById('command').textContent;
        return document.body.dataset.shownCommand === shown &&
               Object.entries(values).every(([n, v]) => shown.includes(v === true ? `--${n}` : `--${n} ${v}`));
      }, c.values, { timeout: 60000 });
    } catch (e) {
      const state = await page.evaluate(() => [document.getElementById('command').textContent, document.getElementById('message').textContent]);
      report += `line page, ${c.structure} ${JSON.stringify(c.values)}: no rows shown within 60 s (${state.join(': ')})\n`;
      continue;
    }
    const command = await page.evaluate(() => document.getElementById('command').textContent);
    const words = command.split(' ').slice(1);
    const plotted = words.slice(-2).join(' ') === '--plot rows.svg';
    const args = words.slice(0, plotted ? -3 : -1);
    const nativeFiles = Object.fromEntries(Object.entries(c.files || {}).map(([n, f]) => [files[n], f.text]));
    const label = `line page, ${command}`;
    if (c.files && Object.keys(c.files).some((n) => !args.includes(files[n]))) report += `${label}: a picked file is not in the command\n`;
    const run = (extra) => runNative(native, 'tracecalc', args.concat(extra), nativeFiles);
    const json = run(['--json']), csv = run(['--csv']), text = run([]);
    const expected = json.stdout ? JSON.parse(json.stdout) : null;
    const shown = await page.evaluate(() => ({
      rows: JSON.parse(document.body.dataset.rows || 'null'),
      cells: Array.from(document.querySelectorAll('#line-results tbody tr'), (tr) => Array.from(tr.cells, (td) => [td.textContent, td.title])),
      headings: Object.fromEntries(Array.from(document.querySelectorAll('#line-results th'), (th) =>
        [th.dataset.key, [th.firstChild.textContent, th.querySelector('.unit').textContent.replace('\u00a0', '')]])),
    }));
    if (!expected || expected.length === 0) { report += `${label}: the native run gave no rows (${json.stderr.trim()})\n`; continue; }
    if (JSON.stringify(shown.rows) !== JSON.stringify(expected)) {
      report += `${label}:\n  shown    ${JSON.stringify(shown.rows)}\n  expected ${JSON.stringify(expected)}\n`;
      continue;
    }
    // Each row's cells are the native table's texts of that row.
    const nativeCells = tableRows(text.stdout, expected.length);
    shown.cells.forEach((cells, i) => {
      const texts = cells.map(([t]) => t).filter(Boolean).join(' ').split(/\s+/);
      if (JSON.stringify(texts) !== JSON.stringify(nativeCells[i]))
        report += `${label}: row ${i + 1} shows ${texts.join(' ')}\n  where the command line's table shows ${nativeCells[i].join(' ')}\n`;
      const full = Object.values(expected[i]).filter((v) => typeof v === 'number').map(String);
      const titles = cells.map(([, t]) => t).filter(Boolean);
      for (const v of full) if (!titles.includes(v) && !cells.some(([t]) => t === v)) report += `${label}: row ${i + 1} keeps ${v} in no tooltip\n`;
    });
    for (const [key, [name, unit]] of Object.entries(c.headings || {})) {
      const got = shown.headings[key];
      if (!got || got[0] !== name || got[1] !== unit) report += `${label}: column ${key} is headed ${JSON.stringify(got)}, not ${name} ${unit}\n`;
    }
    // The downloads are the command line's JSON and CSV, byte for byte (the
    // CSV is made when first asked for).
    await page.click('#downloads a[data-file$=".csv"]');
    await page.waitForFunction(() => document.querySelector('#downloads a[data-file$=".csv"]').dataset.made === 'yes');
    const offered = await page.evaluate(async () => {
      const out = {};
      for (const a of document.querySelectorAll('#downloads a')) out[a.dataset.file.replace(/^.*\./, '')] = await (await fetch(a.href)).text();
      return out;
    });
    if (offered.json !== Buffer.from(json.stdout, 'latin1').toString('utf8')) report += `${label}: the JSON offered is not the command line's\n`;
    if (offered.csv !== Buffer.from(csv.stdout, 'latin1').toString('utf8')) report += `${label}: the CSV offered is not the command line's\n${offered.csv}\n${csv.stdout}\n`;
    // A sweep is drawn: the image and the download are the bytes the native
    // --plot writes; a single row is not.
    const drawn = await page.evaluate(async () => {
      const img = document.getElementById('plot-image');
      const a = document.querySelector('#downloads a[data-file$=".svg"]');
      if (!img || !a) return { img: Boolean(img), link: Boolean(a) };
      const bytes = async (url) => Array.from(new Uint8Array(await (await fetch(url)).arrayBuffer()), (b) => String.fromCharCode(b)).join('');
      await img.decode().catch(() => {});
      return { img: true, link: true, same: img.src === a.href, shown: img.naturalWidth > 0, svg: await bytes(a.href) };
    });
    if (c.plot) {
      const want = run(['--plot', 'rows.svg']).files.get('rows.svg');
      if (!plotted) report += `${label}: the sweep's command asks for no plot\n`;
      if (!want) report += `${label}: the native --plot wrote no rows.svg\n`;
      else if (!drawn.img || !drawn.link) report += `${label}: the sweep's plot is not shown (${JSON.stringify(drawn)})\n`;
      else if (drawn.svg !== want) report += `${label}: the page's plot differs from the command line's --plot file\n`;
      else if (!drawn.same || !drawn.shown) report += `${label}: the plot shown is not the one offered, or draws nothing\n`;
    } else if (expected.length === 1 && (drawn.img || drawn.link || plotted)) {
      report += `${label}: a single row is drawn as a plot\n`;
    }
    // A copy of the table's body gives the full values.
    const copied = await page.evaluate(() => {
      const range = document.createRange();
      range.selectNodeContents(document.querySelector('#line-results tbody'));
      document.getSelection().removeAllRanges();
      document.getSelection().addRange(range);
      const event = new ClipboardEvent('copy', { clipboardData: new DataTransfer(), bubbles: true, cancelable: true });
      document.dispatchEvent(event);
      document.getSelection().removeAllRanges();
      return event.clipboardData.getData('text/plain');
    });
    const keys = [...new Set(expected.flatMap((row) => Object.keys(row)))];
    const wantCopy = expected.map((row) => keys.map((k) => (row[k] === undefined ? '' : String(row[k]))).join('\t')).join('\n') + '\n';
    if (copied !== wantCopy) report += `${label}: a copy of the table gives\n${copied}\n  not the full values\n${wantCopy}\n`;
    if (c.wide) {
      // The table scrolls inside its box; the page itself does not widen, and
      // the first column and the heads stay in view when the box scrolls.
      const fit = await page.evaluate(() => {
        const box = document.getElementById('results');
        box.scrollLeft = box.scrollWidth;
        box.scrollTop = box.scrollHeight;
        const first = document.querySelector('#line-results tbody tr:last-child td');
        const head = document.querySelector('#line-results th');
        const b = box.getBoundingClientRect(), f = first.getBoundingClientRect(), h = head.getBoundingClientRect();
        const form = document.getElementById('line-form').getBoundingClientRect();
        return { scrolls: box.scrollWidth > box.clientWidth && box.scrollHeight > box.clientHeight,
                 pageWidth: document.documentElement.scrollWidth, window: window.innerWidth,
                 firstInView: f.left >= b.left - 1 && f.right <= b.right, headInView: h.top >= b.top - 1 && h.top < b.top + 5,
                 formInView: form.top >= 0 && form.left >= 0 && form.right <= window.innerWidth };
      });
      if (!fit.scrolls) report += `${label}: the wide table does not scroll inside its box\n`;
      if (fit.pageWidth > fit.window) report += `${label}: the page is ${fit.pageWidth} px wide in a ${fit.window} px window\n`;
      if (!fit.firstInView || !fit.headInView) report += `${label}: scrolled, the first column or the heads leave the box (${JSON.stringify(fit)})\n`;
      if (!fit.formInView) report += `${label}: the form is out of view beside the table\n`;
      await page.screenshot({ path: path.join(outputFolder, 'line-wide-scrolled.png') });
      // Other digits on request: C's printf %.4g of the full values, or the full values.
      for (const [choice, digits] of [['4', 4], ['0', 0], ['6', 6]]) {
        await page.selectOption('#digits', choice);
        const pairs = await page.evaluate(() => Array.from(document.querySelectorAll('#line-results td[data-number]'), (td) => [td.textContent, td.dataset.full]));
        const fulls = pairs.map(([, f]) => f);
        const want = digits === 0 ? fulls : execFileSync('printf', [`%.${digits}g\n`].concat(fulls), { env: { LC_ALL: 'C' } }).toString().trim().split('\n');
        const wrong = pairs.findIndex(([t], i) => t !== want[i]);
        if (!pairs.length || wrong >= 0) report += `${label}: with ${choice} digits a cell shows ${pairs[wrong] && pairs[wrong][0]}, not ${want[wrong]}\n`;
      }
      await page.evaluate(() => { const box = document.getElementById('results'); box.scrollLeft = 0; box.scrollTop = 0; });
    }
    if (c.shot) await page.screenshot({ path: path.join(outputFolder, c.shot) });
    // Files picked stay with the structure; clear them for the next case.
    for (const name of Object.keys(c.files || {})) await page.setInputFiles(`#options input[name="${name}"]`, []);
    for (const [name, value] of Object.entries(c.values)) {
      if (value === true) await page.uncheck(`#options input[name="${name}"]`);
      else await page.fill(`#options input[name="${name}"]`, '');
    }
  }
  await page.screenshot({ path: path.join(outputFolder, 'line.png'), fullPage: true });
  return report;
}

/// tracecalc's command line in the terminal page: a laminate of the shipped
/// table, a table wider than 132 columns shown unwrapped at 200 columns (the
/// choice kept over a reload), the native program's bytes; and each program
/// keeps its own command line in the field.
async function terminalWide(page, address, native, outputFolder) {
  let report = '';
  const running = () => page.waitForFunction(() => document.getElementById('status').textContent.includes('running') ||
                                                  document.getElementById('status').textContent.includes('ended'));
  await page.goto(address + 'index.html?program=tracecalc');
  await running();
  await page.selectOption('#columns', '200');
  const text = 'microstrip --zo 50 --h 0.508 --substrate RO4350B --f 2.4 --deg 90';
  await page.fill('#arguments', text);
  await page.click('#command-line button');
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('ended'), null, { timeout: 30000 });
  const expected = runNative(native, 'tracecalc', text.split(' '), {});
  const widest = Math.max(...expected.stdout.split('\n').map((l) => l.length));
  if (widest <= 132) report += `the wide case is only ${widest} columns wide\n`;
  const shown = await page.evaluate(() => ({ stdout: window.rfkit.stdout(), lines: window.rfkit.lines(), wrapped: window.rfkit.wrapped(),
                                             columns: window.rfkit.columns(), status: document.getElementById('status').textContent }));
  if (shown.stdout !== expected.stdout) report += `tracecalc ${text} in the terminal page writes\n${shown.stdout}\nwhere the native one writes\n${expected.stdout}\n`;
  if (!/exit status 0/.test(shown.status)) report += `tracecalc ${text} in the terminal page: ${shown.status}\n`;
  const lines = shown.lines.map((l) => l.replace(/\s+$/, ''));
  if (JSON.stringify(lines) !== JSON.stringify(shownLines(expected.stdout))) report += `the terminal page shows other lines for tracecalc ${text}\n`;
  if (shown.columns !== 200 || shown.wrapped !== 0) report += `at 200 columns the terminal has ${shown.columns} and wraps ${shown.wrapped} rows of a ${widest}-column table\n`;
  await page.screenshot({ path: path.join(outputFolder, 'terminal-wide.png') });
  // Another program's field is its own; coming back gives the text again.
  await page.click('#programs button:text-is("lossnet")');
  await running();
  const other = await page.inputValue('#arguments');
  if (other !== '') report += `lossnet's command line field shows tracecalc's "${other}"\n`;
  await page.click('#programs button:text-is("tracecalc")');
  await running();
  const back = await page.inputValue('#arguments');
  if (back !== text) report += `tracecalc's command line field shows "${back}" on coming back, not "${text}"\n`;
  await page.reload();
  await running();
  const kept = await page.evaluate(() => [document.getElementById('columns').value, window.rfkit.columns()]);
  if (kept[0] !== '200' || kept[1] !== 200) report += `after a reload the terminal has ${kept[1]} columns (choice ${kept[0]}), not the 200 chosen\n`;
  await page.selectOption('#columns', '80');
  if (await page.evaluate(() => window.rfkit.columns()) !== 80) report += 'the terminal does not go back to 80 columns\n';
  return report;
}

/// The native matchchart run on `load` in a folder of its own.
const nativeFit = (native, args, load) => runNative(native, 'matchchart', args, { [load.name]: load.bytes });

/// The matching page: a load dropped, picked or taken from the example,
/// the form filled in, and what the page shows and offers against the
/// native command line's run of the command the page ran.
async function matchPage(page, address, native, repository, outputFolder) {
  const small = { name: 'dipole.s1p', bytes: Buffer.from(
    '! a short dipole fed against 50 ohms\n# MHz Z RI R 50\n140 18.2 -41.5\n145 20.6 -22.9\n150 23.4 -4.1\n155 26.5 14.6\n160 30.1 33.8\n') };
  const antenna = { name: 'antenna.s1p', bytes: fs.readFileSync(path.join(repository, 'examples/antenna.s1p')) };
  const broken = { name: 'broken.s1p', bytes: Buffer.from('# MHz S MA R 50\n435 0.5\n') };
  const kCases = [
    { how: 'drop', load: small, fields: { 'q-l': '50', 'q-c': '200' }, selects: { points: '3', series: 'E24' },
      sections: ['series-L', 'shunt-C'] },
    { how: 'pick', load: antenna, fields: { zl: '75', v: '0.66' },
      selects: { points: '5', series: '', stub: 'open', grid: 'zy', format: 'MA' }, sections: ['series-line', 'shunt-line'] },
    { how: 'example', load: antenna, fields: { at: '430,435,440' }, selects: { series: 'E12' },
      sections: ['series-C', 'shunt-L', 'series-C'] },
    { how: 'drop', load: broken, fields: {}, selects: {}, sections: ['series-L', 'shunt-C'] },
  ];
  let report = '';
  transferred.bytes = 0;
  const started = Date.now();
  await page.goto(address + 'match.html');
  await page.waitForFunction(() => document.body.dataset.ready === 'yes');
  console.log(`the matching page was interactive ${Date.now() - started} ms after it was asked for, ` +
              `having fetched ${kilobytes(transferred.bytes)} kB`);
  let fits = 0;
  for (const c of kCases) {
    for (let i = 0; i < 4; ++i) await page.selectOption(`#section-${i + 1}`, c.sections[i] || '');
    for (const id of ['at', 'z0', 'zl', 'v', 'q-l', 'q-c']) if (await page.isVisible('#' + id)) await page.fill('#' + id, c.fields[id] || '');
    for (const [id, value] of Object.entries(c.selects)) await page.selectOption('#' + id, value);
    const before = await page.evaluate(() => document.body.dataset.args || '');
    await page.evaluate(() => { document.body.dataset.state = ''; });
    if (c.how === 'drop') {
      await page.evaluate(({ name, text }) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([text], name));
        document.getElementById('drop').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
      }, { name: c.load.name, text: c.load.bytes.toString('latin1') });
    } else if (c.how === 'pick') {
      await page.setInputFiles('#file', { name: c.load.name, mimeType: 'text/plain', buffer: c.load.bytes });
    } else {
      await page.click('#example');
    }
    await page.waitForFunction(() => document.body.dataset.state === 'done', null, { timeout: 60000 });
    ++fits;
    const shown = await page.evaluate(() => ({
      args: JSON.parse(document.body.dataset.args), stdout: document.body.dataset.fit, status: Number(document.body.dataset.status),
      message: document.getElementById('message').textContent,
      cells: Array.from(document.querySelectorAll('#network-values td')).map((td) => td.textContent).join(' | '),
      links: Array.from(document.querySelectorAll('#downloads a')).map((a) => a.dataset.file),
      chart: Boolean(document.querySelector('#chart img')),
    }));
    const label = `matching page (${c.how} ${c.load.name}), matchchart ${shown.args.join(' ')}`;
    if (JSON.stringify(shown.args) === before) report += `${label}: the page did not run a new fit\n`;
    // The page decodes the program's text as UTF-8, the runner keeps bytes.
    const expected = nativeFit(native, shown.args, c.load);
    for (const stream of ['stdout', 'stderr']) expected[stream] = Buffer.from(expected[stream], 'latin1').toString('utf8');
    if (shown.status !== expected.status) report += `${label}: exit status ${shown.status}, the command line's ${expected.status}\n`;
    if (expected.stderr.trim() !== shown.message.trim())
      report += `${label}: the page says ${JSON.stringify(shown.message)}, the command line ${JSON.stringify(expected.stderr)}\n`;
    if (!expected.stdout) {
      if (shown.links.length || shown.chart) report += `${label}: a failed fit still offers files\n`;
      continue;
    }
    const outcome = JSON.parse(expected.stdout);
    const pageOutcome = JSON.parse(shown.stdout);
    if (JSON.stringify(pageOutcome.network) !== JSON.stringify(outcome.network) ||
        JSON.stringify((pageOutcome.standard || {}).network) !== JSON.stringify((outcome.standard || {}).network)) {
      report += `${label}: network values\n  shown    ${JSON.stringify([pageOutcome.network, (pageOutcome.standard || {}).network])}\n` +
                `  expected ${JSON.stringify([outcome.network, (outcome.standard || {}).network])}\n`;
      continue;
    }
    if (shown.stdout !== expected.stdout) report += `${label}: the JSON differs from the command line's\n`;
    const values = [outcome.network, (outcome.standard || {}).network || []].flat()
      .flatMap((s) => Object.entries(s).filter(([k]) => k !== 'section' && k !== 'stub').map(([, v]) => String(v)));
    for (const v of values) if (!shown.cells.includes(v)) report += `${label}: the network table does not show ${v}\n`;
    if (!shown.chart) report += `${label}: no chart drawn\n`;
    for (const [name, bytes] of expected.files) {
      if (!shown.links.includes(name)) { report += `${label}: no download of ${name}\n`; continue; }
      const offered = await page.evaluate(async (n) => {
        const a = document.querySelector(`#downloads a[data-file="${n}"]`);
        const buffer = await (await fetch(a.href)).arrayBuffer();
        return Array.from(new Uint8Array(buffer), (b) => String.fromCharCode(b)).join('');
      }, name);
      if (offered !== bytes) report += `${label}: the page's ${name} differs from the command line's\n`;
    }
    if (!shown.links.includes('fit.json')) report += `${label}: no download of the JSON\n`;
    if (c.how === 'example') await page.screenshot({ path: path.join(outputFolder, 'match.png'), fullPage: true });
  }
  if (fits !== kCases.length) report += `matching page: ${fits} of ${kCases.length} fits ran\n`;
  return report;
}

// What the pages fetched, as sent (compressed where the server compressed it).
const transferred = { bytes: 0 };
const kilobytes = (bytes) => Math.round(bytes / 1024);

async function main() {
  const [site, repository, outputFolder] = process.argv.slice(2);
  fs.mkdirSync(outputFolder, { recursive: true });
  if (!fs.existsSync(kBrowser)) {
    console.log(`SKIPPED: no browser at ${kBrowser} (set RFKIT_CHROMIUM)`);
    process.exit(77);
  }
  const server = await serve(site, 0);
  const address = `http://127.0.0.1:${server.address().port}/`;
  let browser;
  try {
    browser = await chromium.launch({ executablePath: kBrowser, args: kFlags, headless: true, timeout: 30000 });
  } catch (e) {
    console.log(`SKIPPED: the browser cannot start: ${String(e.message).split('\n')[0]}`);
    server.close();
    process.exit(77);
  }
  const known = new Set(fs.readFileSync(path.join(__dirname, 'known_differences.txt'), 'utf8')
    .split('\n').filter((l) => l && !l.startsWith('#')).map((l) => l.split(/\s+/)[0]));
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  page.on('requestfinished', async (request) => {
    const sizes = await request.sizes().catch(() => null);
    if (sizes) transferred.bytes += sizes.responseBodySize + sizes.responseHeadersSize;
  });
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  // The server's content policy must not refuse anything the pages do.
  page.on('console', (m) => { if (/Content Security Policy/i.test(m.text())) problems.push('refused by the content policy: ' + m.text()); });

  const started = Date.now();
  await page.goto(address + 'index.html');
  await page.waitForFunction(() => window.rfkit && window.rfkit.state() && document.getElementById('status').textContent.includes('running'));
  const interactive = Date.now() - started;
  console.log(`the terminal page was interactive ${interactive} ms after it was asked for, ` +
              `having fetched ${kilobytes(transferred.bytes)} kB`);
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(outputFolder, 'terminal-matchchart.png') });

  chartShot = path.join(outputFolder, 'terminal-matchchart-chart.png');
  let failed = 0, passed = 0;
  const programs = fs.readFileSync(path.join(repository, 'programs/programs.txt'), 'latin1')
    .split('\n').filter((l) => /^[a-z]/.test(l));
  for (const program of programs) {
    const folder = path.join(repository, 'programs', program, 'transcripts');
    for (const name of fs.readdirSync(folder).filter((f) => f.endsWith('.case')).sort()) {
      const c = readCase(path.join(folder, name));
      if (known.has(`${program}/${name}`)) continue;
      if (program === 'matchchart' && (c.output === null || c.args.length || c.setupFiles.length || c.setupDirs.length)) continue;
      if (c.setupDirs.length) continue;  // a folder in place of a file: the Node run covers it
      const report = program === 'matchchart' ? await matchchartCase(page, c) : await consoleCase(page, program, c);
      if (report) { ++failed; console.log(`FAIL ${program}/${name} in the browser\n${report}`); } else ++passed;

    }
    if (program !== 'matchchart') {
      // A short session typed at the keyboard, echoed as a terminal would.
      await page.evaluate((p) => window.rfkit.start(p), program);
      await page.waitForFunction(() => document.getElementById('status').textContent.includes('running'));
      await page.waitForTimeout(200);
      await page.screenshot({ path: path.join(outputFolder, `terminal-${program}.png`) });
    }
  }
  // Keystrokes answer at once: the time from a key to its echo.
  await page.evaluate(() => window.rfkit.start('lossnet'));
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('running'));
  await page.click('#terminal');
  const before = Date.now();
  await page.keyboard.type('75');
  await page.waitForFunction(() => window.rfkit.lines().some((l) => l.endsWith('75')));
  console.log(`two keystrokes were echoed within ${Date.now() - before} ms`);
  console.log(`the terminal page fetched ${kilobytes(transferred.bytes)} kB for all seven programs`);

  console.log(`web transcripts in the browser: ${passed} passed, ${failed} failed`);

  // A file given to the terminal page is in the program's folder at its
  // start: matchchart's command line fits it, and --load starts its dialogue.
  const native = process.env.RFKIT_NATIVE_BIN;
  if (native && fs.existsSync(path.join(native, 'matchchart'))) {
    const load = { name: 'antenna.s1p', bytes: fs.readFileSync(path.join(repository, 'examples/antenna.s1p')) };
    await page.setInputFiles('#give', { name: load.name, mimeType: 'text/plain', buffer: load.bytes });
    await page.waitForFunction(() => document.getElementById('given').children.length === 1);
    const args = ['fit', '--load', load.name, '--points', '3', '--network', 'series-L,shunt-C', '--plot', 'chart.svg'];
    await page.evaluate((a) => window.rfkit.start('matchchart', a), args);
    const status = await page.evaluate(() => window.rfkit.finished());
    const expected = nativeFit(native, args, load);
    const shown = await page.evaluate(() => ({ stdout: window.rfkit.stdout(), chart: window.rfkit.file('chart.svg') }));
    let report = '';
    if (status !== expected.status || shown.stdout !== expected.stdout)
      report += `matchchart ${args.join(' ')} in the terminal page: status ${status}, output\n${shown.stdout}\nagainst ${expected.status}\n${expected.stdout}\n`;
    if (shown.chart !== expected.files.get('chart.svg')) report += 'the chart the terminal page\'s matchchart wrote differs from the native one\n';
    await page.evaluate((name) => window.rfkit.start('matchchart', ['--load', name, '--points', '3']), load.name);
    await page.waitForFunction(() => window.rfkit.state().waitingRaw, null, { timeout: 20000 });
    const screen = await page.evaluate(() => window.rfkit.screen());
    if (!screen[1].includes('IMPEDANCE MATCHING PROGRAM')) report += `matchchart --load in the terminal page shows\n${screen.join('\n')}\n`;
    if (report) { ++failed; console.log('FAIL ' + report); } else console.log('a file given to the terminal page is fitted and loaded by matchchart there');
  }

  if (native && fs.existsSync(path.join(native, 'tracecalc'))) {
    const report = await terminalWide(page, address, native, outputFolder);
    if (report) { ++failed; console.log('FAIL ' + report); } else console.log('the terminal page shows a laminate\'s 200-column table unwrapped, and each program keeps its command line');
  }
  if (native && fs.existsSync(path.join(native, 'tracecalc'))) {
    const report = await linePage(page, address, native, outputFolder);
    if (report) { ++failed; console.log('FAIL ' + report); } else console.log('the line page gives the command line\'s numbers');
  } else {
    console.log('the line page is not compared: no native tracecalc (set RFKIT_NATIVE_BIN)');
  }
  if (native && fs.existsSync(path.join(native, 'matchchart'))) {
    const report = await matchPage(page, address, native, repository, outputFolder);
    if (report) { ++failed; console.log('FAIL ' + report); } else console.log('the matching page gives the command line\'s networks, tables and files');
  } else {
    console.log('the matching page is not compared: no native matchchart (set RFKIT_NATIVE_BIN)');
  }
  for (const p of problems) console.log(p);
  await browser.close();
  server.close();
  process.exit(failed || problems.length ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
