// The amplifier page in headless Chromium, served from 127.0.0.1: the
// example FET dropped on it is analysed, then both networks are fitted; each
// time the page runs the command it shows, its JSON is byte for byte the
// native command line's, it shows the charts and offers the files the
// native run writes, with the same bytes. A screenshot goes to <output folder>.
// Usage: RFKIT_NATIVE_BIN=build/bin node amp_page_test.js <site folder> <repository> <output folder>
// Exit status 77 when the browser cannot start or there is no native program.
'use strict';
const fs = require('fs');
const path = require('path');
const { serve } = require('../serve.js');
const { runNative } = require('./native_program.js');

let chromium;
try {
  ({ chromium } = require('playwright-core'));
} catch (e) {
  console.log('SKIPPED: playwright-core is not installed (run npm ci in web/)');
  process.exit(77);
}

const kBrowser = process.env.RFKIT_CHROMIUM || '/usr/bin/chromium';
const kFlags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];

const kCases = [
  { what: 'analysis', fields: { at: '2400,4000', nf: '1', ga: '12', gp: '12' }, input: [], output: [] },
  { what: 'fit', fields: { at: '2.3G:2.5G:50M', nf: '', ga: '', gp: '', 'min-gain': '15' },
    input: ['shunt-C', 'series-L'], output: ['shunt-C', 'series-L'], selects: { goal: 'noise', series: 'E24' } },
];

async function main() {
  const [site, repository, outputFolder] = process.argv.slice(2);
  const native = process.env.RFKIT_NATIVE_BIN;
  if (!native || !fs.existsSync(path.join(native, 'matchchart'))) {
    console.log('SKIPPED: no native matchchart (set RFKIT_NATIVE_BIN)');
    process.exit(77);
  }
  const device = { name: 'fet.s2p', bytes: fs.readFileSync(path.join(repository, 'examples', 'fet.s2p')) };
  const server = await serve(site, 0);
  const address = `http://127.0.0.1:${server.address().port}/`;
  let browser;
  try {
    browser = await chromium.launch({ executablePath: kBrowser, args: kFlags, headless: true, timeout: 30000 });
  } catch (e) {
    console.log('SKIPPED: the browser cannot start: ' + e.message.split('\n')[0]);
    server.close();
    process.exit(77);
  }
  let report = '';
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => { report += `page error: ${e.message}\n`; });
    await page.goto(address + 'amp.html');
    await page.waitForFunction(() => document.body.dataset.ready === 'yes', null, { timeout: 60000 });
    let dropped = false;
    for (const c of kCases) {
      for (const side of ['input', 'output'])
        for (let i = 0; i < 4; ++i) await page.selectOption(`#${side}-${i + 1}`, c[side][i] || '');
      for (const [id, value] of Object.entries(c.fields)) await page.fill('#' + id, value);
      for (const [id, value] of Object.entries(c.selects || {})) await page.selectOption('#' + id, value);
      await page.evaluate(() => { document.body.dataset.state = ''; });
      if (!dropped) {
        await page.evaluate(({ name, text }) => {
          const transfer = new DataTransfer();
          transfer.items.add(new File([text], name));
          document.getElementById('drop').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
        }, { name: device.name, text: device.bytes.toString('latin1') });
        dropped = true;
      } else {
        await page.click('#run');
      }
      await page.waitForFunction(() => document.body.dataset.state === 'done', null, { timeout: 120000 });
      const shown = await page.evaluate(() => ({
        args: JSON.parse(document.body.dataset.args), stdout: document.body.dataset.outcome,
        status: Number(document.body.dataset.status), message: document.getElementById('message').textContent,
        cells: document.querySelectorAll('#outcome td').length,
        links: Array.from(document.querySelectorAll('#downloads a')).map((a) => a.dataset.file),
        chart: Boolean(document.querySelector('#chart img')),
      }));
      const label = `amplifier page (${c.what}), matchchart ${shown.args.join(' ')}`;
      const expected = runNative(native, 'matchchart', shown.args, { [device.name]: device.bytes });
      if (shown.status !== expected.status) report += `${label}: exit status ${shown.status}, the command line's ${expected.status}\n`;
      if (Buffer.from(expected.stdout, 'latin1').toString('utf8') !== shown.stdout) report += `${label}: the JSON differs from the command line's\n`;
      if (expected.stderr.trim() !== shown.message.trim()) report += `${label}: the page says ${JSON.stringify(shown.message)}\n`;
      if (!shown.chart) report += `${label}: no chart drawn\n`;
      if (shown.cells === 0) report += `${label}: no figures shown\n`;
      for (const [name, bytes] of expected.files) {
        if (!shown.links.includes(name)) { report += `${label}: no download of ${name}\n`; continue; }
        const offered = await page.evaluate(async (n) => {
          const a = document.querySelector(`#downloads a[data-file="${n}"]`);
          return Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer()));
        }, name);
        if (Buffer.from(offered).toString('latin1') !== bytes) report += `${label}: ${name} differs from the command line's\n`;
      }
      if (outputFolder) {
        fs.mkdirSync(outputFolder, { recursive: true });
        await page.screenshot({ path: path.join(outputFolder, `amp-${c.what}.png`), fullPage: true });
      }
      console.log(`${label}: ${shown.links.length} files offered`);
    }
  } finally {
    await browser.close();
    server.close();
  }
  if (report) {
    process.stdout.write('FAILED:\n' + report);
    process.exit(1);
  }
  console.log('the amplifier page gives the command line\'s figures and files');
}

main().catch((e) => { console.error(e); process.exit(1); });
