// The matching page: matchchart's fit on a load dropped into the page. The
// section kinds come from the program's own --help; each fit runs
// "matchchart fit --load FILE ... --json" with the chart, the network's
// two-port and the matched input written into the program's folder, and the
// page draws the JSON, the chart and the downloads from what it wrote.
'use strict';

const kMostSections = 4;
const kLargestLoad = 16 * 1024 * 1024;
const kChart = 'chart.svg', kTwoPort = 'network.s2p', kMatched = 'matched.s1p';

const el = (id) => document.getElementById(id);
const form = el('fit-form'), fitButton = el('fit');
let load = null;        // { name, bytes: Uint8Array }
let downloadUrls = [];
let latestFit = 0;     // a fit that a newer one overtook draws nothing

/// "series-C, series-L, ..." after "from the load toward the source:" in the help.
function sectionKinds(help) {
  const m = /toward the source:\s*([A-Za-z0-9 ,-]+)\./.exec(help.replace(/\s+/g, ' '));
  return m ? m[1].split(',').map((s) => s.trim()).filter(Boolean) : [];
}

function buildForm(kinds) {
  const points = el('points');
  for (let n = 1; n <= 10; ++n) points.add(new Option(String(n), String(n), n === 5, n === 5));
  const defaults = ['series-L', 'shunt-C'];
  for (let i = 0; i < kMostSections; ++i) {
    const label = document.createElement('label');
    label.textContent = `section ${i + 1}`;
    const select = document.createElement('select');
    select.className = 'section';
    select.name = `section-${i + 1}`;
    label.htmlFor = select.id = `section-${i + 1}`;
    if (i > 0) select.add(new Option('(none)', ''));
    for (const k of kinds) select.add(new Option(k, k, false, k === defaults[i]));
    if (!defaults[i]) select.value = '';
    select.addEventListener('change', showLineOptions);
    el('sections').append(label, select);
  }
  showLineOptions();
}

function chosenSections() {
  return Array.from(document.querySelectorAll('select.section')).map((s) => s.value).filter(Boolean);
}

function showLineOptions() {
  el('line-options').hidden = !chosenSections().some((s) => s.endsWith('-line'));
  showCommand();
}

function argumentsNow() {
  const args = ['fit', '--load', load ? load.name : 'LOAD.s1p'];
  const at = el('at').value.trim();
  if (at) args.push('--at', at); else args.push('--points', el('points').value);
  const add = (option, id) => { const v = el(id).value.trim(); if (v) args.push(option, v); };
  add('--z0', 'z0');
  args.push('--network', chosenSections().join(','));
  if (!el('line-options').hidden) { add('--zl', 'zl'); add('--v', 'v'); add('--stub', 'stub'); }
  add('--series', 'series');
  add('--q-l', 'q-l');
  add('--q-c', 'q-c');
  add('--grid', 'grid');
  args.push('--plot', kChart, '--write-s2p', kTwoPort, '--write-s1p', kMatched);
  add('--touchstone-format', 'format');
  args.push('--json');
  return args;
}

function showCommand() {
  el('command').textContent = 'matchchart ' + argumentsNow().join(' ');
}

async function takeLoad(file) {
  if (file.size > kLargestLoad) {
    el('message').textContent = `${file.name}: ${file.size} bytes is more than a load file holds (at most ${kLargestLoad})`;
    return;
  }
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (e) {
    el('message').textContent = `${file.name} cannot be read: ${e.message}`;
    return;
  }
  load = { name: rfkitFileName(file.name, 'load.s1p'), bytes };
  el('load-name').textContent = `Load: ${file.name} (${load.bytes.length} bytes)`;
  fitButton.disabled = false;
  await fit();
}

// --- drawing the outcome -------------------------------------------------

// The units a section's values carry in their keys.
const kUnits = { uH: 'µH', pF: 'pF', ohm: 'Ω', in: 'in' };

/// "L_uH" -> { name: "L", unit: "µH" }; a bare key has no unit.
function keyParts(key) {
  const m = /^(.*?)_(uH|pF|ohm|in)$/.exec(key);
  return m ? { name: m[1], unit: kUnits[m[2]] } : { name: key, unit: '' };
}

function sectionText(section) {
  return Object.entries(section).filter(([k]) => k !== 'section').map(([k, v]) => {
    const { name, unit } = keyParts(k);
    const value = k === 'stub' ? (v === 'O' ? 'open' : 'shorted') : String(v);
    return `${name} = ${value}${unit ? ' ' + unit : ''}`;
  }).join(', ');
}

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

const figure = (v) => (typeof v === 'number' ? String(Number(v.toPrecision(6))) : '');

function drawNetwork(outcome) {
  const standard = outcome.standard ? outcome.standard.network : null;
  const headings = ['', 'section', 'fitted'];
  if (standard) headings.push(`${outcome.standard.series} standard values`);
  const rows = outcome.network.map((s, i) => {
    const row = [String(i + 1), s.section, sectionText(s)];
    if (standard) row.push(sectionText(standard[i]));
    return row;
  });
  el('network').replaceChildren(table('network-values', headings, rows));
}

function drawSummary(outcome) {
  const lines = [];
  const worst = (w) => `VSWR ${figure(w.VSWR)}, |Γ| ${figure(w.G)}, return loss ${figure(w.RL_dB)} dB at ${w.F_MHz} MHz`;
  if (outcome.worst) {
    lines.push(['before, the load\'s worst', worst(outcome.worst.load)]);
    lines.push(['after, the fitted network\'s worst', worst(outcome.worst.matched)]);
  }
  if (outcome.standard && outcome.standard.worst)
    lines.push([`with ${outcome.standard.series} standard values`, worst(outcome.standard.worst.matched)]);
  if (outcome.lossy && outcome.lossy.worst)
    lines.push([`with parts of finite Q`, worst(outcome.lossy.worst.matched) +
               `, worst loss ${figure(outcome.lossy.worstLoss)} dB`]);
  el('summary').replaceChildren(table('worst', ['', 'worst point'], lines));
}

function drawPoints(outcome) {
  const headings = ['F (MHz)', 'load VSWR', 'load RL (dB)', 'VSWR', 'RL (dB)', 'ML (dB)', 'R (Ω)', 'X (Ω)'];
  const standard = outcome.standard ? outcome.standard.points : null;
  const lossy = outcome.lossy ? outcome.lossy.points : null;
  if (standard) headings.push(`VSWR, ${outcome.standard.series}`);
  if (lossy) headings.push('VSWR, finite Q', 'loss (dB)');
  const rows = outcome.points.map((p, i) => {
    const row = [String(p.F_MHz), figure(p.load_VSWR), figure(p.load_RL_dB), figure(p.VSWR), figure(p.RL_dB),
                 figure(p.ML_dB), figure(p.R_ohm), figure(p.X_ohm)];
    if (standard) row.push(figure(standard[i].VSWR));
    if (lossy) row.push(figure(lossy[i].VSWR), figure(lossy[i].loss_dB));
    return row;
  });
  const caption = document.createElement('p');
  caption.className = 'hint';
  caption.textContent = `Before and after, point by point (Z0 = ${outcome.Z0_ohm} Ω; ${outcome.model})`;
  el('points-table').replaceChildren(caption, table('before-after', headings, rows));
}

function drawNotes(outcome) {
  el('notes').replaceChildren(...(outcome.notes || []).map((n) => {
    const li = document.createElement('li');
    li.textContent = n;
    return li;
  }));
}

function drawFiles(files, json) {
  for (const url of downloadUrls) URL.revokeObjectURL(url);
  downloadUrls = [];
  const links = [];
  const offer = (name, bytes, type, text) => {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    downloadUrls.push(url);
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    a.textContent = text;
    a.dataset.file = name;
    links.push(a);
    return url;
  };
  let chartUrl = null;
  if (files.has(kChart)) chartUrl = offer(kChart, files.get(kChart), 'image/svg+xml', 'the chart (SVG)');
  if (json) offer('fit.json', new TextEncoder().encode(json), 'application/json', 'the fit (JSON)');
  if (files.has(kTwoPort)) offer(kTwoPort, files.get(kTwoPort), 'text/plain', 'the network as a two-port (.s2p)');
  if (files.has(kMatched)) offer(kMatched, files.get(kMatched), 'text/plain', 'the matched input (.s1p)');
  el('downloads').replaceChildren(...links.flatMap((a) => [a, document.createTextNode(' ')]));
  // An image, not inline markup: the chart is shown, never run.
  if (chartUrl) {
    const img = document.createElement('img');
    img.src = chartUrl;
    img.alt = 'Smith chart of the load and the match';
    img.id = 'chart-image';
    el('chart').replaceChildren(img);
  } else {
    el('chart').replaceChildren();
  }
}

async function fit() {
  if (!load) return;
  const mine = ++latestFit;
  const args = argumentsNow();
  showCommand();
  fitButton.disabled = true;
  el('status').textContent = 'fitting…';
  document.body.dataset.state = 'fitting';
  const started = performance.now();
  let run;
  try {
    run = await rfkitCommand('matchchart', args, [load]);
  } catch (e) {
    run = { status: null, error: 'matchchart could not run here: ' + e.message, stdout: '', stderr: '', files: new Map() };
  }
  const took = Math.round(performance.now() - started);
  if (mine !== latestFit) return;
  fitButton.disabled = false;
  let outcome = null;
  try { outcome = JSON.parse(run.stdout); } catch (e) { outcome = null; }
  el('message').textContent = [run.stderr.trim(), run.error].filter(Boolean).join('\n');
  for (const id of ['network', 'summary', 'points-table', 'notes']) el(id).replaceChildren();
  if (outcome && Array.isArray(outcome.network)) {
    drawNetwork(outcome);
    drawSummary(outcome);
    drawPoints(outcome);
    drawNotes(outcome);
    el('status').textContent = run.status === 0 ? `fitted in ${took} ms` : `no match better than the load itself (${took} ms)`;
  } else {
    el('status').textContent = 'no fit: see the message';
  }
  drawFiles(run.files, outcome ? run.stdout : '');
  document.body.dataset.fit = run.stdout;
  document.body.dataset.status = String(run.status);
  document.body.dataset.args = JSON.stringify(args);
  document.body.dataset.state = 'done';
}

// --- events --------------------------------------------------------------

const drop = el('drop');
drop.addEventListener('dragover', (e) => { e.preventDefault(); drop.classList.add('over'); });
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (e) => {
  e.preventDefault();
  drop.classList.remove('over');
  const file = e.dataTransfer && e.dataTransfer.files[0];
  if (file) takeLoad(file);
});
el('file').addEventListener('change', (e) => { if (e.target.files[0]) takeLoad(e.target.files[0]); });
el('example').addEventListener('click', async () => {
  const response = await fetch('examples/antenna.s1p');
  if (!response.ok) { el('message').textContent = 'the example is not on this site'; return; }
  await takeLoad(new File([await response.arrayBuffer()], 'antenna.s1p'));
});
form.addEventListener('input', showCommand);
form.addEventListener('submit', (e) => { e.preventDefault(); fit(); });

(async () => {
  const help = await rfkitCommand('matchchart', ['fit', '--help']);
  const kinds = sectionKinds(help.stdout);
  if (!kinds.length) el('message').textContent = 'matchchart fit --help names no sections: ' + help.stderr;
  buildForm(kinds);
  document.body.dataset.ready = 'yes';
})();
