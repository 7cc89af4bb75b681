// Many inclusions in the page: window.quardo.inclusions() against the native quardo-batch
// on the same rows and options, and the page's table, messages, plot and downloads from a
// pasted, dropped or chosen CSV, from the keyboard alone and at phone width.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { downloads, examples, fileUrl, launch, linesOf, nativeBatch, open, screenshot } from './browser.mjs';

let chromium;
let page;
let problems;
let saved;
before(async () => {
  chromium = await launch();
  ({ page, problems } = await open(chromium.browser, fileUrl()));
  await page.setViewport({ width: 1200, height: 1000 });
  saved = await downloads(chromium.browser);
});
after(async () => {
  await saved?.remove();
  await chromium?.close();
});

const example = (mode) => fs.readFileSync(path.join(examples, mode + '.csv'), 'utf8');

// What the native quardo-batch --summary writes for the same rows and options.
function nativeSummary(mode, csv, args = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quardo-summary-'));
  try {
    const file = path.join(dir, 'summary.csv');
    const r = nativeBatch(mode, csv, [...args, '--summary', file]);
    assert.notEqual(r.status, 1, r.stderr);
    return fs.readFileSync(file, 'utf8');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Calls window.quardo.inclusions in the page.
function inclusions(mode, csv, options) {
  return page.evaluate(async (mode, csv, options) => (await window.quardoReady).inclusions(mode, csv, options),
    mode, csv, options);
}

// The page's result against the native program's output: the table byte for byte, standard
// error line for line (the summary last) and the exit status.
function assertAsNative(got, want, what) {
  assert.equal(got.table, want.stdout, what + ': table');
  const lines = linesOf(want.stderr);
  assert.deepEqual(got.errors, lines.slice(0, -1), what + ': messages');
  assert.equal(got.summary, lines.at(-1), what + ': summary');
  assert.equal(got.status, want.status, what + ': status');
}

test('inclusions gives the table quardo-batch --csv writes for every mode\'s example, classic and all models', async () => {
  for (const mode of ['h2o', 'co2', 'hal', 'chn', 'chm']) {
    const csv = example(mode);
    assertAsNative(await inclusions(mode, csv, {}), nativeBatch(mode, csv), `${mode} classic`);
    assertAsNative(await inclusions(mode, csv, { models: 'all' }),
      nativeBatch(mode, csv, ['--model', 'all']), `${mode} all`);
  }
  assert.deepEqual(problems, []);
});

test('inclusions passes its options as the command line does', async () => {
  const cases = [
    ['h2o', { models: ['IAPWS-95', 'classic'], tstep: 40, tmax: '600' }, ['--model', 'IAPWS-95,classic', '--tstep', '40', '--tmax', '600']],
    ['co2', { models: 'modern', tstep: '12.5' }, ['--model', 'modern', '--tstep', '12.5']],
    ['hal', { models: 'Driesner', tmax: 450 }, ['--model', 'Driesner', '--tmax', '450']],
    ['hal', { tstep: '0' }, ['--tstep', '0']],
    ['chm', { models: 'modern' }, ['--model', 'modern']],
    ['h2o', { models: 'modern', host: 'quartz' }, ['--model', 'modern', '--host', 'quartz']],
    ['hal', { models: 'Driesner', host: 'calcite' }, ['--model', 'Driesner', '--host', 'calcite']],
    ['h2o', { models: 'modern', sdTh: 0.5, draws: 200, seed: 3 },
      ['--model', 'modern', '--sd-th', '0.5', '--draws', '200', '--seed', '3']],
    ['hal', { models: 'Driesner', sdTh: '0.5', sdTm: 0.1, draws: '100' },
      ['--model', 'Driesner', '--sd-th', '0.5', '--sd-tm', '0.1', '--draws', '100']],
  ];
  for (const [mode, options, args] of cases) {
    const csv = example(mode);
    const got = await inclusions(mode, csv, options);
    const want = nativeBatch(mode, csv, args);
    if (want.status === 1) {
      // A command line that cannot be used: its reason, as the program gives it.
      assert.equal(got.status, 1);
      assert.equal(got.table, '');
      assert.deepEqual(got.errors, [want.stderr.replace(/^quardo-batch: /, '').replace(/ \(quardo-batch --help shows the usage\)\n$/, '')]);
    } else {
      assertAsNative(got, want, `${mode} ${args.join(' ')}`);
    }
  }
});

// Draws through the host correction: the percentiles pass a root solve of each draw, which
// carries the few-ulp differences between the WebAssembly math library and glibc's into the
// last digits. Every field equal, numbers within 1e-12 of native, relative.
test('inclusions with a host and draws together gives native numbers within 1e-12', async () => {
  const cases = [
    ['h2o', { models: 'modern', host: 'quartz', sdTh: 0.5, draws: 200, seed: 3 },
      ['--model', 'modern', '--host', 'quartz', '--sd-th', '0.5', '--draws', '200', '--seed', '3']],
    ['hal', { models: 'Driesner', host: 'quartz', sdTh: 0.5, sdTm: 0.1, draws: 100 },
      ['--model', 'Driesner', '--host', 'quartz', '--sd-th', '0.5', '--sd-tm', '0.1', '--draws', '100']],
  ];
  for (const [mode, options, args] of cases) {
    const what = `${mode} ${args.join(' ')}`;
    const csv = example(mode);
    const got = await inclusions(mode, csv, options);
    const want = nativeBatch(mode, csv, args);
    assert.equal(got.status, want.status, what + ': status');
    const lines = linesOf(want.stderr);
    assert.deepEqual(got.errors, lines.slice(0, -1), what + ': messages');
    assert.equal(got.summary, lines.at(-1), what + ': summary');
    const gotLines = linesOf(got.table), wantLines = linesOf(want.stdout);
    assert.equal(gotLines.length, wantLines.length, what + ': lines');
    for (let i = 0; i < wantLines.length; ++i) {
      const g = fields(gotLines[i]), w = fields(wantLines[i]);
      assert.equal(g.length, w.length, `${what}: line ${i + 1}`);
      for (let k = 0; k < w.length; ++k) {
        const a = Number(g[k]), b = Number(w[k]);
        if (w[k] === '' || Number.isNaN(b) || g[k] === w[k]) {
          assert.equal(g[k], w[k], `${what}: line ${i + 1} field ${k + 1}`);
          continue;
        }
        assert.ok(Math.abs(a - b) <= 1e-12 * Math.abs(b), `${what}: line ${i + 1} field ${k + 1}: ${g[k]} vs ${w[k]}`);
      }
    }
    // The percentile columns are there and filled.
    assert.ok(linesOf(want.stdout)[0].includes('P_p95'), what + ': header');
  }
});

// Rows the batch leaves out, a note and a model's refusal, with semicolons between the fields
// and decimal commas, as a spreadsheet in many countries writes it.
const kBadRows = [
  'label;solid;Tm;TH',
  'good;ice;-3,5;185,2',
  'not a number;ice;-3,5;hot',
  'no solid;salt;-3,5;150',
  'short;ice',
  'halite;nacl;212;165',
  'too salty;ice;-30;150',
  '"quoted;label";ice;-1,2;142',
].join('\n') + '\n';

test('inclusions names each bad row with its line, column and reason, as the batch does', async () => {
  const got = await inclusions('hal', kBadRows, { models: 'all' });
  assertAsNative(got, nativeBatch('hal', kBadRows, ['--model', 'all']), 'bad rows');
  // Halite dissolving above TH and ice below the eutectic are warnings, notes that leave no
  // row out, before the rows' other messages.
  assert.deepEqual(got.messages.map((m) => [m.line, m.column, m.note, m.warning?.code ?? null]), [
    [3, 4, false, null], [4, 2, false, null], [5, 3, false, null],
    [6, 3, true, 'halite_after_homogenization'], [6, 3, true, null],
    [7, 3, true, 'ice_below_eutectic'], [7, 3, false, null],
  ]);
  for (const m of got.messages) {
    if (m.warning) {
      assert.equal(m.text, `warning: inclusion "${m.warning.label}", column ${m.column} (Tm): ${m.reason}`);
      assert.equal(m.warning.reason, m.reason);
      assert.equal(m.warning.column, 'Tm');
      continue;
    }
    assert.ok(m.text.startsWith((m.note ? 'note: ' : '') + `column ${m.column} (`) && m.text.endsWith(m.reason), m.text);
  }
  const [halite, eutectic] = got.messages.filter((m) => m.warning).map((m) => m.warning);
  assert.deepEqual([halite.label, halite.value, halite.limit], ['halite', 212, 165]);
  assert.deepEqual([eutectic.label, eutectic.value, eutectic.limit], ['too salty', -30, -21.2]);
  // A header that is not the mode's: the run does not start.
  const header = await inclusions('hal', 'label,TH\nA,150\n', {});
  assert.equal(header.status, 1);
  assert.deepEqual(header.errors, linesOf(nativeBatch('hal', 'label,TH\nA,150\n').stderr));
});

// The results section as the page shows it.
function shown() {
  return page.evaluate(() => ({
    hidden: document.getElementById('results').hidden,
    summary: document.getElementById('summary').textContent,
    head: [...document.querySelectorAll('#table thead th')].map((e) => e.textContent),
    rows: [...document.querySelectorAll('#table tbody tr')].map((r) => [...r.cells].map((c) => c.title || c.textContent)),
    messages: [...document.querySelectorAll('#message-list li')].map((e) => e.textContent),
    paths: document.querySelectorAll('#plot svg path.isochore, #plot svg path.extrapolated').length,
    problem: document.getElementById('batch-problem').hidden ? null : document.getElementById('batch-problem').textContent,
  }));
}

// The fields of one line of a quardo-batch table: commas, double quotes around a field that
// holds one.
function fields(line) {
  const out = [];
  for (let i = 0; i <= line.length;) {
    if (line[i] === '"') {
      let f = '';
      for (++i; i < line.length; ++i) {
        if (line[i] === '"' && line[i + 1] === '"') { f += '"'; ++i; } else if (line[i] === '"') break;
        else f += line[i];
      }
      out.push(f);
      i += 2;
    } else {
      const end = line.indexOf(',', i) < 0 ? line.length : line.indexOf(',', i);
      out.push(line.slice(i, end));
      i = end + 1;
    }
  }
  return out;
}
// The CSV lines as the table shows them.
const cells = (table) => linesOf(table).map(fields);

test('a pasted table with bad rows is computed, its rows listed beside the table, the text kept', async () => {
  await page.select('#mode', 'hal');
  await page.select('#models', 'all');
  await page.focus('#csv');
  await page.keyboard.sendCharacter(kBadRows);  // as a paste inserts it
  await page.click('#compute-table');
  const s = await shown();
  const want = nativeBatch('hal', kBadRows, ['--model', 'all']);
  assert.equal(s.hidden, false);
  assert.deepEqual([s.head, ...s.rows], cells(want.stdout));
  assert.equal(s.summary, '7 rows: 4 used, 3 left out; 1 refused by Driesner');
  // Each of the program's messages, its reason as it is, framed by the line and column; a
  // warning by the inclusion too.
  const framed = linesOf(want.stderr).slice(0, -1).map((l) => {
    const warned = /^\(standard input\):(\d+): warning: inclusion ("[^"]*"), column \d+ \(([^)]*)\): (.*)$/.exec(l);
    if (warned) return `Warning on line ${warned[1]} (inclusion ${warned[2]}), column ${warned[3]}: ${warned[4]}`;
    const [, line, note, name, reason] = /^\(standard input\):(\d+): (note: )?column \d+ \(([^)]*)\): (.*)$/.exec(l);
    return `${note ? 'Note on line' : 'Line'} ${line}, column ${name}: ${reason}`;
  });
  assert.deepEqual(s.messages, framed);
  assert.equal(framed.filter((r) => r.startsWith('Warning on line ')).length, 2);
  assert.equal(s.messages[0], 'Line 3, column TH: not a decimal number: "hot"');
  assert.ok(s.paths > 0);
  assert.equal(await page.$eval('#csv', (e) => e.value), kBadRows);
  // A message leads to its line of the text.
  await page.click('#message-list li:nth-child(2) button');
  const selected = await page.$eval('#csv', (e) => [document.activeElement === e, e.value.slice(e.selectionStart, e.selectionEnd)]);
  assert.deepEqual(selected, [true, 'no solid;salt;-3,5;150']);
  await screenshot(page, 'page-table.png');
  assert.deepEqual(problems, []);
});

// Each cell of a table of the page as [text, title] against the native program's CSV
// `want`: a number of a column with decimals rounded to them, its full value the title; the
// columns before `own` but the first (the summary's input columns) and every other as they are.
async function assertRounded(id, want, own = 0) {
  const rows = await page.evaluate((id) => [...document.querySelectorAll(`#${id} tbody tr`)]
    .map((r) => [...r.cells].map((c) => [c.textContent, c.title])), id);
  const decimals = await page.evaluate((names) => names.map((n) => {
    const c = window.quardo.column(n);
    return c && c.kind === 'number' ? c.decimals : null;
  }), want[0]);
  assert.equal(rows.length, want.length - 1, id);
  for (let r = 1; r < want.length; ++r) {
    for (let k = 0; k < want[r].length; ++k) {
      const [text, title] = rows[r - 1][k];
      const value = want[r][k];
      if (k > 0 && k < own) assert.equal(text, value);  // the input's own columns as they are
      else if (decimals[k] !== null && value !== '') assert.deepEqual([text, title], [Number(value).toFixed(decimals[k]), value]);
      else assert.equal(text, value);
    }
  }
  return decimals;
}

test('the summary comes first, then the isochore table, rounded to the digits that matter, their downloads in full', async () => {
  await page.select('#mode', 'hal');
  await page.select('#models', 'all');
  await page.select('#pressureUnit', 'MPa');
  await page.$eval('#atT', (e) => { e.value = ''; });
  await page.type('#atT', '350');
  await page.$eval('#csv', (e) => { e.value = ''; });
  await page.type('#csv', example('hal'));
  await page.click('#compute-table');
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Computed'));
  const view = await page.evaluate(() => ({
    first: Boolean(document.getElementById('summary-table').compareDocumentPosition(
      document.getElementById('table')) & Node.DOCUMENT_POSITION_FOLLOWING),
    head: [...document.querySelectorAll('#summary-table thead th')].map((e) => e.textContent),
  }));
  const want = cells(nativeSummary('hal', example('hal'), ['--model', 'all', '--pressure-unit', 'MPa', '--at-t', '350']));
  assert.ok(view.first);
  assert.deepEqual(view.head, want[0]);
  const decimals = await assertRounded('summary-table', want, want[0].indexOf('model'));
  // Pressures to 0.01 MPa (0.1 bar), densities to 0.0001 g/cm3, temperatures to 0.1 C.
  assert.deepEqual(['Ph_MPa', 'rho_gcm3', 'TH_C', 'W_wtpct'].map((n) => decimals[want[0].indexOf(n)]), [2, 4, 1, 2]);
  const table = cells(nativeBatch('hal', example('hal'), ['--model', 'all', '--pressure-unit', 'MPa']).stdout);
  await assertRounded('table', table);
  const download = saved.file('quardo-hal-summary.csv');
  await page.click('#download-summary');
  assert.equal((await download).toString('utf8'),
    nativeSummary('hal', example('hal'), ['--model', 'all', '--pressure-unit', 'MPa', '--at-t', '350']));
  // The isochore table follows the same unit.
  assert.ok((await shown()).head.includes('P_MPa'));
  await page.select('#pressureUnit', 'bar');
  await page.$eval('#atT', (e) => { e.value = ''; });
  assert.deepEqual(problems, []);
});

test('a dropped file and a chosen file fill the text and are computed', async () => {
  await page.select('#mode', 'co2');
  await page.select('#models', 'classic');
  const csv = example('co2');
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.items.add(new File([text], 'co2.csv', { type: 'text/csv' }));
    const area = document.getElementById('table-input');
    for (const type of ['dragenter', 'dragover', 'drop']) {
      area.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true }));
    }
  }, csv);
  await page.waitForFunction((text) => document.getElementById('csv').value === text, {}, csv);
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Computed'));
  // The first 300 lines are shown, the caption says how many there are.
  const dropped = await shown();
  const want = cells(nativeBatch('co2', csv).stdout);
  assert.equal(dropped.rows.length, 300);
  assert.deepEqual([dropped.head, ...dropped.rows], want.slice(0, 301));
  assert.equal(await page.$eval('#table-caption', (e) => e.textContent),
    `The first 300 of ${want.length - 1} lines, the numbers rounded; the download holds all of them in full.`);

  const file = path.join(examples, 'chm.csv');
  await page.select('#mode', 'chm');
  const input = await page.$('#csv-file');
  await input.uploadFile(file);
  await page.waitForFunction((text) => document.getElementById('csv').value === text, {}, example('chm'));
  await page.waitForFunction(() => document.getElementById('summary').textContent.includes('used'));
  const s = await shown();
  assert.deepEqual([s.head, ...s.rows], cells(nativeBatch('chm', example('chm')).stdout));
  assert.deepEqual(problems, []);
});

test('the downloads hold the table, an SVG of the plot and a PNG of it', async () => {
  await page.select('#mode', 'h2o');
  await page.select('#models', 'all');
  await page.$eval('#csv', (e) => { e.value = ''; });
  await page.type('#csv', example('h2o'));
  await page.click('#compute-table');
  const want = nativeBatch('h2o', example('h2o'), ['--model', 'all']);

  const csv = saved.file('quardo-h2o.csv');
  await page.click('#download-csv');
  assert.equal((await csv).toString('utf8'), want.stdout);

  const svgFile = saved.file('quardo-h2o.svg');
  await page.click('#download-svg');
  const svg = (await svgFile).toString('utf8');
  // It parses, and draws the curve, one start point per isochore and each inclusion's lines.
  const parsed = await page.evaluate((text) => {
    const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
    const count = (s) => doc.querySelectorAll(s).length;
    return { root: doc.documentElement.nodeName, errors: count('parsererror'), boundary: count('path.boundary'),
      critical: count('.critical-point'), starts: count('.start'), lines: count('path.isochore'),
      texts: [...doc.querySelectorAll('text')].map((t) => t.textContent) };
  }, svg);
  assert.equal(parsed.root, 'svg');
  assert.equal(parsed.errors, 0);
  assert.equal(parsed.boundary, 1);
  assert.equal(parsed.critical, 1);
  // An isochore of the table is its label, model and density (liquid or vapour); each starts
  // at its inclusion's homogenization state, one mark where the models' starts coincide.
  const isochores = new Set(cells(want.stdout).slice(1).map((f) => [f[0], f[2], f[3]].join(' ')));
  assert.ok(parsed.starts >= 3 && parsed.starts <= isochores.size, `${parsed.starts} of ${isochores.size}`);
  assert.ok(parsed.lines >= 3);
  for (const label of ['Cal-1', 'Cal-2', 'Qtz-5, trail']) assert.ok(parsed.texts.includes(label), label);

  const pngFile = saved.file('quardo-h2o.png');
  await page.click('#download-png');
  const png = await pngFile;
  assert.ok(png.subarray(0, 8).equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10])));
  const box = /viewBox="0 0 ([\d.]+) ([\d.]+)"/.exec(svg);
  // 300 dots per inch of the plot's size in points.
  assert.equal(png.readUInt32BE(16), Math.round(Number(box[1]) * 300 / 72));
  assert.equal(png.readUInt32BE(20), Math.round(Number(box[2]) * 300 / 72));
  assert.deepEqual(problems, []);
});

test('the inclusion of the form gets its isochore table too', async () => {
  await page.select('#mode', 'h2o');
  await page.select('#models', 'all');
  await page.$eval('#h2o-label', (e) => { e.value = ''; });
  await page.type('#h2o-label', 'one, "quoted"');
  await page.$eval('#h2o-TH', (e) => { e.value = ''; });
  await page.type('#h2o-TH', '150');
  await page.select('#h2o-phase', '');
  await page.click('#compute');
  const s = await shown();
  const want = nativeBatch('h2o', 'label,TH\n"one, ""quoted""",150\n', ['--model', 'all']);
  assert.equal(s.rows.length, linesOf(want.stdout).length - 1);
  assert.deepEqual(s.rows, cells(want.stdout).slice(1));
  assert.equal(s.rows[0][1], 'one, "quoted"');
  await page.select('#h2o-phase', 'liquid');
  // The total homogenization of an H2O-CO2 inclusion starts its Duan-Zhang isochore.
  await page.select('#mode', 'chm');
  for (const [name, value] of [['label', 'FI 3'], ['TH', '20'], ['TV', '25'], ['F', '0.3'], ['TH_total', '300']]) {
    await page.$eval(`#chm-${name}`, (e) => { e.value = ''; });
    await page.type(`#chm-${name}`, value);
  }
  await page.select('#chm-phase', 'liquid');
  await page.click('#compute');
  const c = await shown();
  const chm = nativeBatch('chm', 'label,TH,phase,TV,F,TH_total\nFI 3,20,liquid,25,0.3,300\n', ['--model', 'all']);
  assert.deepEqual(c.rows, cells(chm.stdout).slice(1));
  assert.ok(c.rows.some((r) => r[3] === 'Duan-Zhang-2006' && r[2] === '300'));
});

test('an observation of the form that cannot be is warned of beside the field it names', async () => {
  await page.select('#mode', 'hal');
  await page.select('#models', 'all');
  for (const [name, value] of [['label', 'cold'], ['Tm', '-25'], ['TH', '150']]) {
    await page.$eval(`#hal-${name}`, (e) => { e.value = ''; });
    await page.type(`#hal-${name}`, value);
  }
  await page.select('#hal-solid', 'ice');
  await page.click('#compute');
  const s = await shown();
  const want = nativeBatch('hal', 'label,solid,Tm,TH\ncold,ice,-25,150\n', ['--model', 'all']);
  // The report and the classic rows are there; the warning beside them, in the form's words.
  assert.equal(await page.$eval('#result', (e) => e.hidden), false);
  assert.deepEqual(s.rows, cells(want.stdout).slice(1));
  const reason = linesOf(want.stderr)[0].replace(/^.*?\(Tm\): /, '');
  assert.ok(reason.startsWith('ice melting at -25 °C lies below the H2O-NaCl eutectic, -21.2 °C'), reason);
  assert.equal(s.messages[0], 'Warning: Final melting temperature Tm of that solid, °C: ' + reason);
  assert.equal(await page.$eval('#message-list li', (e) => e.className), 'warning');
  assert.match(await page.$eval('#status', (e) => e.textContent), /with warnings/);
  // It leads to the field it names.
  await page.click('#message-list li:nth-child(1) button');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'hal-Tm');
  assert.deepEqual(problems, []);
});

test('the host and uncertainty controls are shown and give the tables the command line gives', async () => {
  const hidden = await page.evaluate(() => [...document.querySelectorAll('#group-interpretation, [data-option]')]
    .filter((e) => e.hidden).map((e) => e.id || e.dataset.option));
  assert.deepEqual(hidden, []);
  await page.select('#mode', 'h2o');
  await page.select('#models', 'modern');
  const off = await page.evaluate(() => [...document.querySelectorAll('#group-interpretation [data-option]')]
    .filter((e) => e.hidden || e.querySelector('input, select').disabled).map((e) => e.dataset.option));
  assert.deepEqual(off, []);
  await page.$eval('#csv', (e) => { e.value = ''; });
  await page.type('#csv', example('h2o'));
  // The host alone, then the draws alone.
  const runs = [
    [async () => page.select('#host', 'quartz'), ['--host', 'quartz']],
    [async () => {
      await page.select('#host', '');
      await page.type('#sdTh', '0.5');
      await page.type('#draws', '200');
      await page.type('#seed', '3');
    }, ['--sd-th', '0.5', '--draws', '200', '--seed', '3']],
  ];
  for (const [set, args] of runs) {
    await set();
    await page.click('#compute-table');
    const want = nativeBatch('h2o', example('h2o'), ['--model', 'modern', ...args]);
    assert.equal(want.status, 0, want.stderr);
    const csv = saved.file('quardo-h2o.csv');
    await page.click('#download-csv');
    assert.equal((await csv).toString('utf8'), want.stdout, args.join(' '));
  }
  for (const id of ['#sdTh', '#draws', '#seed']) await page.$eval(id, (e) => { e.value = ''; });
  await page.select('#models', 'all');
  assert.deepEqual(problems, []);
});

// CO2 inclusions from Raman splittings, one with TH too, one outside Wang-2011's range.
const kRamanRows = 'label,TH,phase,raman_delta\nA,,,104.0\nB,20,liquid,104.71\nC,,,105.3\n';
// Standards of a cubic through the published curve of Wang et al. (2011).
const kStandards = 'delta,rho\n' + [102.9, 103.2, 103.5, 103.8, 104.1, 104.4, 104.7, 105.0]
  .map((d) => `${d},${(47513.64243 - 1374.824414 * d + 13.25586152 * d * d - 0.04258891551 * d * d * d).toFixed(10)}`)
  .join('\n') + '\n';

test('inclusions takes a published densimeter or pasted standards as the command line takes them', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quardo-standards-'));
  try {
    fs.writeFileSync(path.join(dir, 'standards'), kStandards);
    const cases = [
      [{ densimeter: 'Wang-2011' }, ['--densimeter', 'Wang-2011']],
      [{ densimeter: 'Song-2009', models: 'all', sdDelta: 0.05, draws: 100 },
        ['--densimeter', 'Song-2009', '--model', 'all', '--sd-delta', '0.05', '--draws', '100']],
      [{ standards: kStandards, densimeterDegree: 3 }, ['--densimeter', 'standards', '--densimeter-degree', '3']],
      [{ standards: 'delta,rho\n103,0.1\n' }, ['--densimeter', 'standards']],
      [{}, []],
    ];
    for (const [options, args] of cases) {
      if (options.standards) fs.writeFileSync(path.join(dir, 'standards'), options.standards);
      const got = await inclusions('co2', kRamanRows, options);
      const want = nativeBatch('co2', kRamanRows, args, dir);
      if (want.status === 1) {
        assert.equal(got.status, 1, args.join(' '));
        assert.deepEqual(got.errors, linesOf(want.stderr).filter((l) => !/^quardo-batch: (no output file|--densimeter NAME)/.test(l)),
          args.join(' '));
      } else {
        assertAsNative(got, want, args.join(' ') || 'no densimeter');
      }
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  assert.deepEqual(problems, []);
});

test('the co2 form takes a Raman splitting and a densimeter, published or pasted', async () => {
  await page.select('#mode', 'co2');
  await page.select('#models', 'classic');
  const off = await page.$eval('#group-raman', (e) => e.classList.contains('folded') || e.hidden);
  assert.equal(off, false);
  await page.$eval('#co2-label', (e) => { e.value = 'Raman'; });
  await page.$eval('#co2-TH', (e) => { e.value = ''; });
  await page.type('#co2-raman_delta', '104.71');
  await page.select('#densimeter', 'Wang-2011');
  await page.click('#compute');
  let s = await shown();
  let want = nativeBatch('co2', 'label,TH,raman_delta\nRaman,,104.71\n', ['--densimeter', 'Wang-2011']);
  assert.equal(want.status, 0, want.stderr);
  assert.deepEqual([s.head, ...s.rows], cells(want.stdout));
  assert.match(await page.$eval('#status', (e) => e.textContent), /No report without TH/);
  // Pasted standards instead, fitted by a cubic.
  await page.select('#densimeter', 'own');
  await page.type('#standards', kStandards);
  await page.select('#densimeterDegree', '3');
  await page.click('#compute');
  s = await shown();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quardo-standards-'));
  fs.writeFileSync(path.join(dir, 'standards'), kStandards);
  want = nativeBatch('co2', 'label,TH,raman_delta\nRaman,,104.71\n', ['--densimeter', 'standards', '--densimeter-degree', '3'], dir);
  fs.rmSync(dir, { recursive: true, force: true });
  assert.deepEqual([s.head, ...s.rows], cells(want.stdout));
  // No densimeter: the reason beside the controls, the choice marked.
  await page.select('#densimeter', '');
  await page.click('#compute');
  s = await shown();
  assert.equal(s.problem, 'Line 2, column raman_delta: 104.71: a Raman splitting needs a densimeter: choose one under Densimeter');
  assert.equal(await page.$eval('#densimeter', (e) => e.getAttribute('aria-invalid')), 'true');
  // Chosen again, the mark goes.
  await page.select('#densimeter', 'Wang-2011');
  assert.equal(await page.$eval('#densimeter', (e) => e.getAttribute('aria-invalid')), null);
  assert.equal((await shown()).problem, null);
  await page.select('#densimeter', '');
  await page.$eval('#co2-raman_delta', (e) => { e.value = ''; });
  await page.select('#mode', 'h2o');
  assert.equal(await page.$eval('#densimeter', (e) => e.disabled), true);
  assert.deepEqual(problems, []);
});

test('an option the batch refuses is named beside the controls and everything typed stays', async () => {
  await page.select('#mode', 'hal');
  await page.$eval('#csv', (e) => { e.value = ''; });
  await page.type('#csv', example('hal'));
  await page.type('#tstep', '0.001');
  await page.click('#compute-table');
  const s = await shown();
  const want = nativeBatch('hal', example('hal'), ['--model', 'all', '--tstep', '0.001']);
  assert.equal(want.status, 1);
  assert.equal(s.problem, 'Temperature step of the modern isochores, °C: 0.001 is not at least 0.01 °C, the table\'s resolution');
  assert.equal(s.hidden, true);
  const state = await page.evaluate(() => ({
    invalid: document.getElementById('tstep').getAttribute('aria-invalid'),
    focused: document.activeElement.id,
    tstep: document.getElementById('tstep').value,
    csv: document.getElementById('csv').value,
  }));
  assert.deepEqual(state, { invalid: 'true', focused: 'tstep', tstep: '0.001', csv: example('hal') });
  // Put right, the problem goes before the table is computed again.
  for (let i = 0; i < 5; ++i) await page.keyboard.press('Backspace');
  assert.equal((await shown()).problem, null);
  assert.equal(await page.$eval('#tstep', (e) => e.getAttribute('aria-invalid')), null);
  await page.click('#compute-table');
  assert.equal((await shown()).hidden, false);
  assert.deepEqual(problems, []);
});

test('a table is computed, read and downloaded from the keyboard alone', async () => {
  await page.goto(fileUrl(), { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready);
  await page.focus('#mode');
  await page.keyboard.press('End');  // chm, the last mode
  await page.waitForFunction(() => !document.getElementById('mode-chm').hidden);
  const focused = () => page.evaluate(() => document.activeElement.id);
  await page.focus('#csv');
  await page.keyboard.type(example('chm'));
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'load-example');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'csv-file');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'compute-table');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('results').hidden);
  // The summary first, then the isochore table, each scrolling from the keyboard.
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'summary-wrap');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'download-summary');
  const summary = saved.file('quardo-chm-summary.csv');
  await page.keyboard.press('Enter');
  assert.equal((await summary).toString('utf8'), nativeSummary('chm', example('chm')));
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'table-wrap');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'download-csv');
  const csv = saved.file('quardo-chm.csv');
  await page.keyboard.press('Enter');
  assert.equal((await csv).toString('utf8'), nativeBatch('chm', example('chm')).stdout);
  assert.deepEqual(problems, []);
});

test('at phone width the table and plot fit, only the table scrolls sideways', async () => {
  await page.setViewport({ width: 360, height: 740, isMobile: true, hasTouch: true });
  await page.goto(fileUrl(), { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready);
  await page.select('#mode', 'hal');
  await page.$eval('#csv', (e) => { e.value = ''; });
  await page.type('#csv', kBadRows);
  await page.click('#compute-table');
  const widths = await page.evaluate(() => ({
    page: document.documentElement.scrollWidth,
    view: window.innerWidth,
    plot: document.querySelector('#plot svg').getBoundingClientRect().right,
    table: document.getElementById('table-wrap').getBoundingClientRect().right,
  }));
  assert.ok(widths.page <= widths.view, JSON.stringify(widths));
  assert.ok(widths.plot <= widths.view && widths.table <= widths.view, JSON.stringify(widths));
  await screenshot(page, 'page-table-phone.png');
  assert.deepEqual(problems, []);
});
