// The amplifier page: matchchart amp on a transistor's two-port file dropped
// into the page. Without networks it runs "matchchart amp --s2p FILE --at
// ... --plot planes.svg --json" and shows each frequency's figures; with an
// input and an output network it fits both and shows the networks, the
// whole amplifier's figures and the Touchstone files the program wrote. The
// section kinds come from the program's own "amp --help".
'use strict';

const kMostSections = 4;
const kLargestDevice = 16 * 1024 * 1024;
const kChart = 'planes.svg', kWhole = 'amplifier.s2p', kInput = 'input.s2p', kOutput = 'output.s2p';

const $ = (id) => document.getElementById(id);
let device = null;  // { name, bytes }
let urls = [];
let latest = 0;

/// The section names after "Sections:" in the help.
function sectionKinds(help) {
  const m = /Sections:\s*([A-Za-z0-9 ,-]+)\./.exec(help.replace(/\s+/g, ' '));
  return m ? m[1].split(',').map((s) => s.trim()).filter(Boolean) : [];
}

function buildForm(kinds) {
  for (const side of ['input', 'output']) {
    for (let i = 0; i < kMostSections; ++i) {
      const label = document.createElement('label');
      label.textContent = `${side} section ${i + 1}`;
      const select = document.createElement('select');
      select.className = `section ${side}`;
      label.htmlFor = select.id = `${side}-${i + 1}`;
      select.add(new Option('(none)', ''));
      for (const k of kinds) select.add(new Option(k, k));
      $('networks').append(label, select);
    }
  }
}

const chosen = (side) => Array.from(document.querySelectorAll(`select.section.${side}`)).map((s) => s.value).filter(Boolean);
const fitting = () => chosen('input').length > 0 && chosen('output').length > 0;

function argumentsNow() {
  const args = ['amp', '--s2p', device ? device.name : 'DEVICE.s2p', '--at', $('at').value.trim() || '2400'];
  const add = (option, id) => { const v = $(id).value.trim(); if (v) args.push(option, v); };
  add('--z0', 'z0');
  add('--nf', 'nf');
  add('--ga', 'ga');
  add('--gp', 'gp');
  if (fitting()) {
    args.push('--input-network', chosen('input').join(','), '--output-network', chosen('output').join(','));
    add('--goal', 'goal');
    add('--min-gain', 'min-gain');
    if ($('goal').value === 'flat') add('--ripple', 'ripple');
    add('--series', 'series');
    add('--q-l', 'q-l');
    add('--q-c', 'q-c');
    args.push('--write-s2p', kWhole, '--write-s2p-input', kInput, '--write-s2p-output', kOutput);
  }
  args.push('--plot', kChart, '--json');
  return args;
}

function showCommand() {
  $('run').textContent = fitting() ? 'Fit both networks' : 'Analyse';
  $('command').textContent = 'matchchart ' + argumentsNow().join(' ');
}

async function takeDevice(file) {
  if (file.size > kLargestDevice) {
    $('message').textContent = `${file.name}: ${file.size} bytes is more than a device file holds`;
    return;
  }
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (e) {
    $('message').textContent = `${file.name} cannot be read: ${e.message}`;
    return;
  }
  device = { name: rfkitFileName(file.name, 'device.s2p'), bytes };
  $('device-name').textContent = `Device: ${file.name} (${bytes.length} bytes)`;
  $('run').disabled = false;
  await run();
}

// --- drawing -------------------------------------------------------------

const figure = (v) => (typeof v === 'number' ? String(Number(v.toPrecision(6))) : (v === undefined ? '' : String(v)));

function table(id, headings, rows) {
  const t = document.createElement('table');
  t.id = id;
  const head = t.createTHead().insertRow();
  for (const h of headings) { const th = document.createElement('th'); th.textContent = h; head.appendChild(th); }
  const body = t.createTBody();
  for (const row of rows) {
    const tr = body.insertRow();
    for (const cell of row) tr.insertCell().textContent = cell;
  }
  return t;
}

/// Rows of objects as a table of every key any of them has, in order.
function objectsTable(id, objects) {
  const keys = [];
  for (const o of objects) for (const k of Object.keys(o)) if (!keys.includes(k)) keys.push(k);
  return table(id, keys, objects.map((o) => keys.map((k) => figure(o[k]))));
}

function sectionText(section) {
  return Object.entries(section).filter(([k]) => k !== 'section').map(([k, v]) => `${k} = ${figure(v)}`).join(', ');
}

function drawNetworks(outcome) {
  const rows = [];
  const add = (what, design) => {
    design.input_network.forEach((s, i) => rows.push([what, `input ${i + 1}`, s.section, sectionText(s)]));
    design.output_network.forEach((s, i) => rows.push([what, `output ${i + 1}`, s.section, sectionText(s)]));
  };
  add('fitted', outcome.fitted);
  if (outcome.standard) add(outcome.standard.series, outcome.standard);
  $('network').replaceChildren(table('network-values', ['design', 'place', 'section', 'values'], rows));
}

function drawFiles(files, json) {
  for (const u of urls) URL.revokeObjectURL(u);
  urls = [];
  const links = [];
  const offer = (name, bytes, type, text) => {
    const u = URL.createObjectURL(new Blob([bytes], { type }));
    urls.push(u);
    const a = document.createElement('a');
    a.href = u;
    a.download = name;
    a.textContent = text;
    a.dataset.file = name;
    links.push(a);
    return u;
  };
  let chart = null;
  if (files.has(kChart)) chart = offer(kChart, files.get(kChart), 'image/svg+xml', 'the charts (SVG)');
  if (json) offer('amp.json', new TextEncoder().encode(json), 'application/json', 'the figures (JSON)');
  if (files.has(kWhole)) offer(kWhole, files.get(kWhole), 'text/plain', 'the whole amplifier (.s2p)');
  if (files.has(kInput)) offer(kInput, files.get(kInput), 'text/plain', 'the input network (.s2p)');
  if (files.has(kOutput)) offer(kOutput, files.get(kOutput), 'text/plain', 'the output network (.s2p)');
  $('downloads').replaceChildren(...links.flatMap((a) => [a, document.createTextNode(' ')]));
  // An image, not inline markup: the chart is shown, never run.
  if (chart) {
    const img = document.createElement('img');
    img.src = chart;
    img.alt = 'Source- and load-plane Smith charts with stability, gain and noise circles';
    img.id = 'chart-image';
    $('chart').replaceChildren(img);
  } else {
    $('chart').replaceChildren();
  }
}

async function run() {
  if (!device) return;
  const mine = ++latest;
  const args = argumentsNow();
  showCommand();
  $('run').disabled = true;
  $('status').textContent = fitting() ? 'fitting…' : 'working…';
  document.body.dataset.state = 'running';
  const started = performance.now();
  let result;
  try {
    result = await rfkitCommand('matchchart', args, [device]);
  } catch (e) {
    result = { status: null, error: 'matchchart could not run here: ' + e.message, stdout: '', stderr: '', files: new Map() };
  }
  const took = Math.round(performance.now() - started);
  if (mine !== latest) return;
  $('run').disabled = false;
  let outcome = null;
  try { outcome = JSON.parse(result.stdout); } catch (e) { outcome = null; }
  $('message').textContent = [result.stderr.trim(), result.error].filter(Boolean).join('\n');
  for (const id of ['network', 'figures', 'notes']) $(id).replaceChildren();
  if (Array.isArray(outcome)) {
    $('figures').replaceChildren(objectsTable('device-figures', outcome));
    $('status').textContent = `analysed in ${took} ms` + (result.status === 0 ? '' : '; some frequencies have no figures');
  } else if (outcome && outcome.fitted) {
    drawNetworks(outcome);
    $('figures').replaceChildren(objectsTable('amplifier-figures', outcome.points));
    $('notes').replaceChildren(...(outcome.notes || []).map((n) => {
      const li = document.createElement('li');
      li.textContent = n;
      return li;
    }));
    $('status').textContent = result.status === 0 ? `fitted in ${took} ms` : `the goal is not met (${took} ms)`;
  } else {
    $('status').textContent = 'no figures: see the message';
  }
  drawFiles(result.files, outcome ? result.stdout : '');
  document.body.dataset.outcome = result.stdout;
  document.body.dataset.status = String(result.status);
  document.body.dataset.args = JSON.stringify(args);
  document.body.dataset.state = 'done';
}

// --- events --------------------------------------------------------------

const drop = $('drop');
drop.addEventListener('dragover', (e) => { e.preventDefault(); drop.classList.add('over'); });
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (e) => {
  e.preventDefault();
  drop.classList.remove('over');
  const file = e.dataTransfer && e.dataTransfer.files[0];
  if (file) takeDevice(file);
});
$('file').addEventListener('change', (e) => { if (e.target.files[0]) takeDevice(e.target.files[0]); });
$('amp-form').addEventListener('input', showCommand);
$('amp-form').addEventListener('submit', (e) => { e.preventDefault(); run(); });

(async () => {
  const help = await rfkitCommand('matchchart', ['amp', '--help']);
  const kinds = sectionKinds(help.stdout);
  if (!kinds.length) $('message').textContent = 'matchchart amp --help names no sections: ' + help.stderr;
  buildForm(kinds);
  showCommand();
  document.body.dataset.ready = 'yes';
})();
