// The wide identity table: command lines over all seven programs and their
// subcommands, generated from a fixed seed, so that every run takes the same
// lines. Each program's options range over typical, extreme and odd values,
// every structure, model, type and output format comes up, and a share of the
// lines are in error (bad numbers, out of range, missing or clashing options,
// unknown subcommands). Also the small files some lines read.
'use strict';
const fs = require('fs');
const path = require('path');

/// mulberry32: a small seeded generator, the same sequence on every machine.
function generator(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const pick = (list) => list[Math.floor(next() * list.length)];
  // A number of `digits` significant digits between lo and hi, spread over the decades.
  const decimal = (lo, hi, digits = 4) => {
    const v = lo > 0 ? Math.exp(Math.log(lo) + next() * (Math.log(hi) - Math.log(lo))) : lo + next() * (hi - lo);
    return String(Number(v.toPrecision(digits)));
  };
  const chance = (p) => next() < p;
  return { next, pick, decimal, chance };
}

const kFormats = [[], [], ['--csv'], ['--json']];

const kFiles = {
  'ma.s1p': '! magnitude and angle\n# MHz S MA R 50\n430 0.31 -150.2\n432.5 0.27 -171.9\n435 0.25 169.4\n' +
            '437.5 0.28 148.0\n440 0.33 131.7\n',
  'z.s1p': '# MHz Z RI R 50\n430 28.5 -12.0\n435 31.0 2.5\n440 34.2 17.8\n',
  'broken.s1p': '# MHz S MA R 50\n430 0.31\n',
  'tx.csv': 'Name,Frequency,Bandwidth (kHz),Power\nTX1,450.1,25,5\nTX2,451.3,12.5,5\nTX3,452.05,25,5\n' +
            'TX4,449.6,200,5\nTX5,453.475,25,5\n',
  'rx.csv': 'name,freq,bw\nRX1,448.9,0.025\nRX2,450.5,0.2\nRX3,454.2,0.025\nRX4,447.15,0.0125\n',
  'tx-semicolon.csv': 'Name;Frequency;Bandwidth (kHz);Power\nA;160,125;25;5\nB;160,9;25;5\nC;161,675;12,5;5\n',
  'rx-semicolon.csv': 'name;freq;bw\nR1;159,35;0,025\nR2;162,45;0,025\n',
  'rx-broken.csv': 'name,freq,bw\nRX1,abc,0.025\n',
  'stages.csv': 'name,gain,nf,iip3,p1db\nfilter,-1.5,1.5,,\nLNA,18,1.2,5,-5\nmixer,-7,8,10,0\nIF,25,4,15,5\n',
  'laminates.csv': 'name,er,tand,f_GHz,description,heights_mm\nMYLAM,3.2,0.004,5,my laminate,0.5 1\n',
  'cases.csv': 'f,l\n100,50\n435,12\n2400,3.3\n',
  // The example transistor, with its noise data.
  'fet.s2p': fs.readFileSync(path.join(__dirname, '..', '..', 'examples', 'fet.s2p'), 'latin1'),
};

function lumpcalc(g) {
  const f = () => g.pick([g.decimal(0.01, 30000), '435', '100MHz', '2.4G', '13.56']);
  const l = () => g.pick([g.decimal(0.1, 1e6), '100n', '1uH', '3.3']);
  const c = () => g.pick([g.decimal(0.01, 1e5), '3.3pF', '100p', '1n']);
  const z = () => g.pick([g.decimal(0.01, 1e5), '50', '0']);
  const q = () => g.pick([g.decimal(1, 1000), '100', '0.5']);
  const ohms = () => g.pick([g.decimal(0.1, 1e5), '0', '50', '1k']);
  const signed = () => g.pick([g.decimal(0.1, 1e5), '-' + g.decimal(0.1, 1e5), '0', '-50']);
  const list = (value) => (g.chance(0.15) ? `${value()},${value()},${value()}` : value());
  const shapes = [
    () => ['reactance', '--f', list(f), '--l', list(l)],
    () => ['reactance', '--f', list(f), '--c', list(c)],
    () => ['reactance', '--l', l(), '--z', z()],
    () => ['reactance', '--c', c(), '--z', z()],
    () => ['reactance', '--f', f(), '--z', z(), '--element', g.pick(['L', 'C'])],
    () => ['reactance', '--f', f(), '--l', l(), '--q', q()],
    () => ['resonance', '--f', list(f), '--l', l()],
    () => ['resonance', '--f', f(), '--c', list(c)],
    () => ['resonance', '--l', l(), '--c', c()],
    () => ['loss', '--q', q(), '--z', z()],
    () => ['loss', '--q', q(), '--f', f(), '--l', l()],
    () => ['loss', '--q', q(), '--f', f(), '--c', c()],
    () => ['series-to-parallel', '--rs', list(ohms), '--xs', signed()],
    () => ['parallel-to-series', '--rp', ohms(), '--xp', list(signed)],
    () => ['resonance', '--f', '1:10:1', '--l', l()],
    () => ['reactance', '--input', 'cases.csv'],
  ];
  const errors = [
    () => ['reactance', '--f', '0', '--l', '10'],
    () => ['reactance', '--f', 'abc', '--l', '10'],
    () => ['reactance', '--f', '100mhz', '--l', '10'],
    () => ['resonance', '--f', '100'],
    () => ['resonance', '--f', '100', '--l', '1', '--c', '2'],
    () => ['loss', '--q', '-1', '--z', '50'],
    () => ['parallel-to-series', '--rp', '0', '--xp', '5'],
    () => ['bogus'],
    () => ['reactance', '--f', '100', '--l', '10', '--csv', '--json'],
    () => ['reactance', '--f', '1e999', '--l', '10'],
    () => ['reactance', '--input', 'missing.csv'],
    () => ['--help'], () => ['reactance', '--help'], () => ['loss', '--help'],
  ];
  return { shapes, errors };
}

function qpoint(g) {
  const v = () => g.pick([g.decimal(0.5, 60), '12', '5', '24']);
  const r = () => g.pick([g.decimal(1, 1e6), '10k', '2k', '100', '4.7k']);
  const beta = () => g.pick([g.decimal(5, 1000), '100', '50']);
  const vbe = () => g.pick([g.decimal(0.3, 1.2, 3), '0.7', '0.65']);
  const shape = () => {
    const a = ['--vcc', v(), '--vbe', vbe(), '--bb', beta(), '--brf', beta(), '--r1', r(), '--r2', r(), '--r3', r()];
    if (g.chance(0.2)) a[g.pick([1, 7, 13])] = g.pick(['1:20:4', '5,10,15', '10k,20k']);
    return a;
  };
  const shapes = [shape, shape, shape];
  const errors = [
    () => ['--vcc', '0', '--vbe', '0.7', '--bb', '100', '--brf', '50', '--r1', '10k', '--r2', '2k', '--r3', '100'],
    () => ['--vcc', '12', '--vbe', '0.7', '--bb', '100', '--brf', '50', '--r1', '10k', '--r2', '2k'],
    () => ['--vcc', '12', '--vbe', '0.7', '--bb', '100', '--brf', '50', '--r1', '0', '--r2', '2k', '--r3', '100'],
    () => ['--vcc', '5v', '--vbe', '0.7', '--bb', '100', '--brf', '50', '--r1', '10k', '--r2', '2k', '--r3', '100'],
    () => ['--bogus', '1'], () => ['--help'],
  ];
  return { shapes, errors };
}

function lossnet(g) {
  const z = () => g.pick([g.decimal(1, 1000), '50', '75', '300', '600', '1k']);
  const loss = () => g.pick([g.decimal(0.1, 120, 3), '6', '10', '3', '0', '1000', '6:20:2']);
  const type = () => g.pick([[], ['--type', 'pi'], ['--type', 'tee'], ['--type', 'min-loss'], ['--type', 'splitter']]);
  const extra = () => [...(g.chance(0.3) ? ['--power', g.pick([g.decimal(0.001, 100), '1', '10'])] : []),
                       ...(g.chance(0.3) ? ['--series', g.pick(['E6', 'E12', 'E24', 'E48', 'E96'])] : [])];
  const shapes = [
    () => ['--z1', z(), '--z2', z(), '--loss', loss(), ...type(), ...extra()],
    () => { const same = z(); return ['--z1', same, '--z2', same, '--loss', loss(), '--type', 'bridged-tee', ...extra()]; },
    () => ['--z1', z(), '--z2', z(), '--type', 'min-loss', ...extra()],
  ];
  const errors = [
    () => ['--z1', '50', '--z2', '75', '--loss', '-3'],
    () => ['--z1', '50', '--z2', '75', '--loss', '6', '--type', 'bogus'],
    () => ['--z1', '50', '--z2', '75', '--loss', '6', '--series', 'E7'],
    () => ['--z1', '0', '--z2', '75', '--loss', '6'],
    () => ['--z1', '50', '--z2', '75', '--loss', '6', '--type', 'bridged-tee'],
    () => ['--z1', '50', '--z2', '75', '--loss', '1'],
    () => ['--z1', '50', '--loss', '6'], () => ['--help'],
  ];
  return { shapes, errors };
}

function twotone(g) {
  const db = (lo, hi) => g.pick([g.decimal(lo, hi, 3), String(Math.round(lo + g.next() * (hi - lo)))]);
  const stage = () => {
    const parts = [g.pick(['LNA', 'filter', 'mixer', 'IF', 'amp']), db(-10, 30), g.decimal(0.1, 15, 2)];
    if (g.chance(0.7)) parts.push(db(-20, 40));
    if (g.chance(0.5)) parts.push(db(-20, 30));
    return parts.join(',');
  };
  const shapes = [
    () => ['--gain', db(-20, 60), '--products-down', db(10, 100), '--tone-level', db(-60, 30)],
    () => ['--gain', db(-20, 60), '--products-down', db(10, 100), '--tone-level', db(-60, 30),
           '--required-down', db(10, 120), '--required-level', db(-60, 30)],
    () => ['--gain', db(0, 40), '--products-down', db(20, 80), '--tone-level', g.pick(['-10:10:5', '-30,-20,0'])],
    () => ['--gain', db(-300, 300), '--products-down', db(-300, 300), '--tone-level', db(-300, 300)],
    () => {
      const a = ['cascade'];
      const n = 1 + Math.floor(g.next() * 5);
      for (let i = 0; i < n; ++i) a.push('--stage', stage());
      if (g.chance(0.5)) a.push('--bandwidth', g.pick(['1M', '10k', '200000', g.decimal(1, 1e8)]));
      if (g.chance(0.3)) a.push('--snr', db(-10, 40));
      return a;
    },
    () => ['cascade', '--stages', 'stages.csv', ...(g.chance(0.5) ? ['--bandwidth', '1M', '--snr', '10'] : [])],
  ];
  const errors = [
    () => ['--gain', '20', '--products-down', '60'],
    () => ['--gain', '400', '--products-down', '60', '--tone-level', '0'],
    () => ['--gain', '20', '--products-down', '60', '--tone-level', 'db'],
    () => ['cascade', '--stage', 'LNA,abc,1'],
    () => ['cascade', '--stage', 'LNA'],
    () => ['cascade', '--stages', 'missing.csv'],
    () => ['cascade'], () => ['--help'], () => ['cascade', '--help'],
  ];
  return { shapes, errors };
}

function carmix(g) {
  const carrier = (base) => String(Number((base + (g.next() - 0.5) * 8).toFixed(g.pick([1, 2, 3, 4]))));
  const carriers = (base, n) => Array.from({ length: n }, () => carrier(base)).join(',');
  const shapes = [
    () => ['--window', '449:451', '--order', String(1 + Math.floor(g.next() * 9)), '--carriers', carriers(450, 1 + Math.floor(g.next() * 4))],
    () => ['--window', g.pick(['449MHz:451MHz', '0.449G:0.451G', '8.5:9.5']), '--order', g.pick(['3', '5', '7']),
           '--carriers', g.pick([carriers(450, 3), '10,11', '10,11,12.5'])],
    () => ['--window', '449:451', '--order', g.pick(['3:15:2', '3,5,7', '1:9:1']), '--carriers', carriers(450, 3), '--hits'],
    () => ['--window', '449:451', '--order', g.pick(['5', '9', '13']), '--carriers', carriers(450, 3), '--dialogue-search'],
    () => ['site', '--tx', 'tx.csv', '--rx', 'rx.csv', '--order', g.pick(['3', '3,5', '3,5,7', '2,3,4,5']),
           ...(g.chance(0.4) ? ['--max-tx', g.pick(['2', '3', '4', '5'])] : []),
           ...(g.chance(0.3) ? g.pick([['--list', 'all'], ['--list', 'RX2'], ['--culprits']]) : []),
           ...(g.chance(0.2) ? ['--method', g.pick(['fastest', 'ranges'])] : [])],
    () => ['site', '--tx', 'tx-semicolon.csv', '--rx', 'rx-semicolon.csv', '--order', g.pick(['3', '3,5']),
           ...(g.chance(0.5) ? ['--list', 'all'] : [])],
  ];
  const errors = [
    () => ['--window', '451:449', '--order', '3', '--carriers', '450'],
    () => ['--window', '449:451', '--order', '0', '--carriers', '450'],
    () => ['--window', '449:451', '--order', '3', '--carriers', '1,2,3,4,5,6,7,8'],
    () => ['--window', '449', '--order', '3', '--carriers', '450'],
    () => ['--window', '449:451', '--order', '3', '--carriers', 'abc'],
    () => ['site', '--tx', 'tx.csv', '--rx', 'rx-broken.csv', '--order', '3'],
    () => ['site', '--tx', 'missing.csv', '--rx', 'rx.csv', '--order', '3'],
    () => ['site', '--tx', 'tx.csv', '--rx', 'rx.csv', '--order', '10'],
    () => ['--help'], () => ['site', '--help'],
  ];
  return { shapes, errors };
}

function tracecalc(g) {
  const h = () => g.pick([g.decimal(0.05, 5, 3), '1.6', '0.508', '62mil', '0.254']);
  const w = () => g.pick([g.decimal(0.01, 20, 3), '3', '1.1', '0.5']);
  const er = () => g.pick([g.decimal(1, 16, 3), '4.4', '3.66', '10.2', '2.2', '1']);
  const t = () => g.pick([g.decimal(0.001, 0.2, 2), '0.035', '35um', '0.018']);
  const f = () => g.pick([g.decimal(0.01, 60, 3), '2.4', '900MHz', '10', '1:10:3']);
  const zo = () => g.pick([g.decimal(10, 200, 3), '50', '75', '70.71', '100']);
  const line = () => {
    const a = [];
    if (g.chance(0.5)) a.push('--f', f());
    if (g.chance(0.3)) a.push(g.pick(['--len', '--deg']), g.pick([g.decimal(1, 500, 3), '90', '25']));
    if (g.chance(0.4)) a.push('--tand', g.pick([g.decimal(0.0001, 0.05, 2), '0.02', '0']));
    if (g.chance(0.2)) a.push('--rough', g.pick(['1um', '0.002', '0']), ...(g.chance(0.5) ? ['--rough-model', g.pick(['hammerstad', 'groiss'])] : []));
    if (g.chance(0.1)) a.push('--rho', g.pick(['2.44e-8', '1.72e-8']));
    if (g.chance(0.1)) a.push('--substrates', 'laminates.csv', '--substrate', 'MYLAM');
    return a;
  };
  const shapes = [
    () => ['microstrip', '--w', w(), '--h', h(), '--er', er(), ...(g.chance(0.5) ? ['--t', t()] : []), ...line()],
    () => ['microstrip', '--w', w(), '--h', h(), '--er', er(), '--model', 'classic'],
    () => ['microstrip', '--zo', zo(), '--h', h(), '--er', er(), ...(g.chance(0.5) ? ['--t', t()] : []), ...line()],
    () => ['microstrip', '--wa', w(), '--wb', w(), '--s', w(), '--h', h(), '--er', er()],
    () => ['microstrip', '--zoe', g.pick(['60', '70', '55']), '--zoo', g.pick(['40', '36', '45']), '--h', h(), '--er', er()],
    () => ['stripline', '--w', w(), '--h', h(), '--er', er(), ...(g.chance(0.5) ? ['--t', t()] : []), ...line()],
    () => ['stripline', '--zo', zo(), '--h', h(), '--er', er(), ...(g.chance(0.4) ? ['--t', t()] : [])],
    () => ['stripline', '--wa', w(), '--wb', w(), '--s', w(), '--h', h(), '--er', er()],
    () => ['stripline', '--zoe', g.pick(['60', '70']), '--zoo', g.pick(['40', '36']), '--h', h(), '--er', er()],
    () => ['cpw', '--w', w(), '--s', w(), '--h', h(), '--er', er(), ...(g.chance(0.5) ? ['--grounded'] : []),
           ...(g.chance(0.5) ? ['--t', t()] : []), ...line()],
    () => ['cpw', '--w', w(), '--s', w(), '--h', h(), '--er', er(), '--grounded', '--t', t(), '--f', f(),
           '--tand', '0.002', '--len', '10'],
    () => ['cpw', '--zo', zo(), g.pick(['--s', '--w']), w(), '--h', h(), '--er', er(), ...(g.chance(0.5) ? ['--grounded'] : [])],
    () => ['coplanar', '--wa', w(), '--wb', w(), '--s', w(), '--er', er()],
    () => ['coplanar', '--zo', zo(), '--wa', w(), '--er', er()],
    () => [g.pick(['microstrip', 'stripline', 'cpw']), '--w', w(), ...(g.chance(0.5) ? ['--s', w()] : []), '--h', h(),
           '--substrate', g.pick(['FR4', 'RO4350B', 'RO3003', 'RT5880', 'ALUMINA996']), '--f', f()],
  ];
  const solves = [
    () => ['solve', 'microstrip', '--w', g.pick(['1', '3', '0.5']), '--h', '1.6', '--er', '4.4', '--accuracy', '2',
           ...(g.chance(0.5) ? ['--t', '0.035'] : [])],
    () => ['solve', 'stripline', '--w', g.pick(['1', '0.5']), '--h', '1.6', '--er', '4.4', '--accuracy', '2'],
    () => ['solve', 'cpw', '--w', '1', '--s', '0.2', '--h', '0.8', '--er', '3.66', '--accuracy', '2'],
    () => ['solve', 'coplanar', '--wa', '1', '--wb', '1', '--s', '0.3', '--h', '1.6', '--er', '4.4', '--accuracy', '2'],
    () => ['microstrip', '--w', '3', '--h', '1.6', '--er', '4.4', '--verify'],
  ];
  const errors = [
    () => ['microstrip', '--w', '0', '--h', '1.6', '--er', '4.4'],
    () => ['microstrip', '--w', '3', '--h', '1.6', '--er', '0.5'],
    () => ['microstrip', '--w', '3', '--h', '1.6'],
    () => ['microstrip', '--w', '3', '--zo', '50', '--h', '1.6', '--er', '4.4'],
    () => ['microstrip', '--w', '3', '--h', '1.6', '--er', '4.4', '--model', 'bogus'],
    () => ['microstrip', '--w', '3', '--h', '1.6', '--er', '4.4', '--len', '10', '--deg', '90', '--f', '1'],
    () => ['microstrip', '--zo', '5000', '--h', '1.6', '--er', '4.4'],
    () => ['stripline', '--w', '3', '--h', '1.6', '--er', '4.4', '--substrate', 'NOSUCH'],
    () => ['stripline', '--w', '3', '--h', '1.6', '--er', '4.4', '--substrates', 'missing.csv', '--substrate', 'X'],
    () => ['cpw', '--zo', '50', '--h', '1.6', '--er', '4.4'],
    () => ['coplanar', '--wa', '1', '--er', '4.4'],
    () => ['solve', 'bogus'], () => ['waveguide', '--w', '1'],
    () => ['--help'], () => ['solve', '--help'],
  ];
  return { shapes, errors, solves };
}

function matchchart(g) {
  const kinds = ['series-L', 'shunt-C', 'series-C', 'shunt-L', 'series-LC', 'shunt-tank', 'shunt-LC', 'series-tank',
                 'series-R', 'shunt-R', 'transformer', 'series-line', 'shunt-line'];
  const point = () => `${g.pick(['435', '100', '2400', g.decimal(1, 3000)])}:${g.decimal(1, 300, 3)},${g.pick(['', '-'])}${g.decimal(0.1, 200, 3)}`;
  const network = () => Array.from({ length: 1 + Math.floor(g.next() * 3) }, () => g.pick(kinds)).join(',');
  const shapes = [
    () => ['fit', '--point', point(), '--network', network(), ...g.pick(kFormats)],
    () => {
      const f0 = 400 + Math.floor(g.next() * 100);
      return ['fit', '--point', `${f0}:${g.decimal(5, 100, 3)},${g.decimal(1, 50, 3)}`, '--point',
              `${f0 + 10}:${g.decimal(5, 100, 3)},${g.decimal(1, 50, 3)}`, '--network', network(),
              ...(g.chance(0.4) ? ['--series', g.pick(['E12', 'E24', 'E48', 'E96'])] : []),
              ...(g.chance(0.3) ? ['--q-l', g.pick(['30', '80']), '--q-c', '300'] : []), ...g.pick(kFormats)];
    },
    () => ['fit', '--load', g.pick(['ma.s1p', 'z.s1p']), '--points', g.pick(['2', '3', '5']), '--network', network(),
           ...(g.chance(0.3) ? ['--zl', g.pick(['50', '75']), '--v', g.pick(['0.66', '0.8', '1'])] : []),
           ...(g.chance(0.3) ? ['--write-s1p', 'out.s1p', '--touchstone-format', g.pick(['RI', 'MA'])] : []),
           ...(g.chance(0.2) ? ['--plot', 'chart.svg', '--grid', g.pick(['z', 'y', 'zy'])] : []), ...g.pick(kFormats)],
    () => ['amp', '--s2p', 'fet.s2p', '--at', g.pick(['2400', '2400,2450,2500', '1000:6000:1000', g.decimal(1000, 6000)]),
           ...(g.chance(0.4) ? ['--nf', g.pick(['1', '0.8,1.5'])] : []),
           ...(g.chance(0.3) ? ['--ga', g.pick(['10', '8,12']), '--gp', g.pick(['9', '10,11'])] : []),
           ...(g.chance(0.3) ? ['--z0', g.pick(['50', '75'])] : []),
           ...(g.chance(0.2) ? ['--plot', 'planes.svg'] : []), ...g.pick(kFormats)],
    () => ['amp', '--s2p', 'fet.s2p', '--at', g.pick(['2400,2500', '2000:3000:500', '5000']),
           '--input-network', network(), '--output-network', network(),
           ...g.pick([['--goal', 'gain'], ['--goal', 'noise', '--min-gain', '8'], ['--goal', 'flat', '--min-gain', '8'], []]),
           ...(g.chance(0.3) ? ['--series', g.pick(['E24', 'E96'])] : []),
           ...(g.chance(0.3) ? ['--write-s2p', 'amp.s2p', '--touchstone-format', g.pick(['RI', 'MA'])] : []),
           ...g.pick(kFormats)],
  ];
  const errors = [
    () => ['fit', '--point', '435:25,15', '--network', 'bogus'],
    () => ['fit', '--point', '435:0,15', '--network', 'series-L'],
    () => ['fit', '--load', 'broken.s1p', '--points', '2', '--network', 'series-L'],
    () => ['fit', '--load', 'missing.s1p', '--network', 'series-L'],
    () => ['fit', '--network', 'series-L'],
    () => ['fit', '--point', '435:25,15', '--network', 'series-L', '--series', 'E7'],
    () => ['amp', '--s2p', 'missing.s2p', '--at', '2400'],
    () => ['amp', '--s2p', 'fet.s2p', '--at', '9000'],
    () => ['amp', '--s2p', 'ma.s1p', '--at', '435'],
    () => ['amp', '--s2p', 'fet.s2p', '--at', '2400', '--goal', 'bogus'],
    () => ['--points', '3'], () => ['--bogus'], () => ['--help'], () => ['fit', '--help'], () => ['amp', '--help'],
    () => ['--version'],
  ];
  return { shapes, errors };
}

/// The table: [{ program, args }], in a fixed order.
function wideTable() {
  const g = generator(20270103);
  const plan = [
    ['lumpcalc', lumpcalc, 200], ['qpoint', qpoint, 90], ['lossnet', lossnet, 150], ['twotone', twotone, 140],
    ['carmix', carmix, 120], ['tracecalc', tracecalc, 300], ['matchchart', matchchart, 90],
  ];
  const table = [];
  for (const [program, make, count] of plan) {
    const { shapes, errors, solves = [] } = make(g);
    for (const e of errors) table.push({ program, args: e() });
    for (const s of solves) table.push({ program, args: s() });
    for (let i = 0; i < count; ++i) {
      const args = g.pick(shapes)();
      const format = program === 'matchchart' || args.includes('--help') ? [] : g.pick(kFormats);
      table.push({ program, args: [...args, ...format] });
    }
  }
  return table;
}

module.exports = { wideTable, kFiles };
