// window.quardo, the page's programming interface: what users' own pages and these tests
// call. Reports against the native program's, refusals with their column and reason, and
// the argument checks.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { examples as exampleFolder, fileUrl, kInclusions, launch, nativeReport, open } from './browser.mjs';

let chromium;
let opened;
before(async () => {
  chromium = await launch();
  opened = await open(chromium.browser, fileUrl());
});
after(async () => {
  await chromium?.close();
});

// Calls window.quardo.NAME(...args) in the page; the result, or the error's fields.
function call(name, ...args) {
  return opened.page.evaluate(async (name, args) => {
    const quardo = await window.quardoReady;
    try {
      return { value: quardo[name](...args) };
    } catch (e) {
      return { error: { message: e.message, column: e.column, reason: e.reason, type: e.constructor.name } };
    }
  }, name, args);
}

test('modes lists the five modes with their observations in batch column order', async () => {
  const { value } = await call('modes');
  assert.deepEqual(value.map((m) => [m.code, m.observations.map((o) => o.name + (o.optional ? '?' : '')).join(' ')]), [
    ['h2o', 'label TH phase?'],
    ['co2', 'label TH phase? raman_delta?'],
    ['hal', 'label solid Tm TH phase?'],
    ['chn', 'label TH phase TV F Tm?'],
    ['chm', 'label TH phase TV F TH_total?'],
  ]);
});

test('report gives the native program\'s report for texts, numbers and names in any case', async () => {
  for (const { mode, o } of kInclusions) {
    const { value, error } = await call('report', mode, o);
    assert.equal(error, undefined, `${mode} ${o.label}`);
    assert.ok(Buffer.from(value, 'utf8').equals(nativeReport(mode, o)), `${mode} ${o.label}`);
  }
  // A number is read as the text JavaScript writes for it, as if typed.
  const numbers = await call('report', 'chm', { Label: 'numbers', th: 20, PHASE: 'g', tv: 25, f: 0.99 });
  assert.ok(Buffer.from(numbers.value, 'utf8').equals(
    nativeReport('chm', { label: 'numbers', TH: '20', phase: 'g', TV: '25', F: '0.99' })));
  assert.deepEqual(opened.problems, []);
});

test('report refuses as the batch does, naming the observation and the reason', async () => {
  const cases = [
    ['h2o', { label: 'a', TH: '374.2' }, 'TH', '374.2 is above the critical temperature of water, 374.14 °C'],
    ['h2o', { label: 'a', TH: '-300' }, 'TH', '-300 is at or below absolute zero, -273.15 °C'],
    ['h2o', { label: 'a', TH: '1e2' }, 'TH', 'not a decimal number: "1e2" (write it without an exponent)'],
    ['h2o', { label: 'a' }, 'TH', 'no value'],
    ['h2o', { label: 'two\nlines', TH: '150' }, 'label', 'a label cannot hold a line break'],
    ['co2', { label: 'a', TH: '31.07' }, 'TH', '31.07 is above the critical temperature of CO2, 31.06 °C'],
    ['hal', { label: 'a', solid: 'salt', Tm: '-5', TH: '150' }, 'solid', 'must be ice, nacl, clat, halite or clathrate, not "salt"'],
    ['hal', { label: 'a', solid: 'ice', Tm: '5', TH: '150' }, 'Tm', '5 gives no salinity from 0 to 100 wt% NaCl for ice'],
    ['chm', { label: 'a', TH: '20', phase: 'solid', TV: '25', F: '0.5' }, 'phase', 'must be liquid, gas, l or g, not "solid"'],
    ['chn', { label: 'a', TH: '20', phase: 'l', TV: '25', F: '0.5', Tm: '12' }, 'Tm',
      'the clathrate melting temperature 12 does not lie between -29.361 and 10 °C'],
  ];
  for (const [mode, o, column, reason] of cases) {
    const { error } = await call('report', mode, o);
    assert.deepEqual(error, { message: `${column}: ${reason}`, column, reason, type: 'Error' }, `${mode} ${JSON.stringify(o)}`);
  }
});

test('warnings gives what the observations show that cannot be, and a refusal carries them too', async () => {
  const cases = [
    ['hal', { label: 'cold', solid: 'ice', Tm: '-25', TH: '150' }, [['ice_below_eutectic', 'Tm', -25, -21.2]]],
    ['hal', { label: 'B', solid: 'ice', Tm: '-10', TH: '-15' }, [['ice_after_homogenization', 'TH', -15, -10]]],
    ['h2o', { label: 'A', TH: '-66' }, [['below_water_triple_point', 'TH', -66, 0.01]]],
    ['co2', { label: 'G', TH: '-56.56' }, [['below_co2_triple_point', 'TH', -56.56, -56.558]]],
    ['h2o', { label: 'A', TH: '0.01' }, []],
    ['hal', { label: 'Qtz-1', solid: 'ice', Tm: '-3.5', TH: '185.2' }, []],
  ];
  for (const [mode, o, expected] of cases) {
    const { value } = await call('warnings', mode, o);
    assert.deepEqual(value.map((w) => [w.code, w.column, w.value, w.limit]), expected,
      `${mode} ${JSON.stringify(o)}`);
    for (const w of value) {
      assert.equal(w.label, o.label);
      assert.match(w.reason, /°C/);
    }
  }
  // Ice melting above 0 °C is refused, and the refusal says why in physics too.
  const refused = await opened.page.evaluate(async () => {
    try {
      (await window.quardoReady).report('hal', { label: 'warm', solid: 'ice', Tm: '5', TH: '150' });
      return null;
    } catch (e) {
      return { column: e.column, warnings: e.warnings.map((w) => w.code) };
    }
  });
  assert.deepEqual(refused, { column: 'Tm', warnings: ['ice_above_zero'] });
});

test('report and inclusions check their arguments', async () => {
  const unknownMode = await call('report', 'nacl', {});
  assert.equal(unknownMode.error.reason, 'no mode "nacl"; the modes are h2o, co2, hal, chn, chm');
  const unknownName = await call('report', 'h2o', { label: 'a', Th: '150', T: '1' });
  assert.equal(unknownName.error.message, 'T: not an observation of mode h2o (label, TH, phase)');
  const notText = await call('report', 'h2o', { label: 'a', TH: [150] });
  assert.equal(notText.error.type, 'TypeError');
  const badOption = await call('inclusions', 'hal', 'label,solid,Tm,TH\n', { step: 25 });
  assert.equal(badOption.error.reason,
    'no option "step"; the options are atT, pressureUnit, temperatureUnit, models, tstep, tmax, host, sdTh, sdTm, draws, seed, plotTmax, plotPmax, logP, densimeter, densimeterDegree, sdDelta, reports, plot, narrowPlot, standards');
  const badWidth = await call('inclusions', 'hal', 'label,solid,Tm,TH\n', { plot: true, narrowPlot: 5 });
  assert.equal(badWidth.error.reason, 'narrowPlot is a width of 20 to 1000 millimetres');
  const notSwitch = await call('inclusions', 'hal', 'label,solid,Tm,TH\n', { plot: 'yes' });
  assert.equal(notSwitch.error.type, 'TypeError');
  const notCsv = await call('inclusions', 'hal', 42, {});
  assert.equal(notCsv.error.type, 'TypeError');
});

test('options names what this build\'s batch takes, hosts the minerals', async () => {
  const { value: options } = await call('options');
  for (const o of ['models', 'tstep', 'tmax', 'host', 'sdTh', 'sdTm', 'draws', 'seed', 'logP', 'reports', 'plot',
    'densimeter', 'densimeterDegree', 'sdDelta', 'standards']) {
    assert.ok(options.includes(o), o);
  }
  const { value: densimeters } = await call('densimeters');
  assert.deepEqual([...densimeters], ['Wang-2011', 'Song-2009']);
  const { value: hosts } = await call('hosts');
  assert.deepEqual([...hosts].sort(), ['almandine', 'calcite', 'grossular', 'halite', 'pyrope', 'quartz']);
  // A host the batch does not know: the program's parser names it and the minerals it has.
  const { value } = await call('inclusions', 'h2o', 'label,TH\nA,150\n', { models: 'modern', host: 'fluorite' });
  assert.deepEqual([value.status, value.table], [1, '']);
  assert.equal(value.errors.length, 1);
  assert.match(value.errors[0], /fluorite/);
  assert.match(value.errors[0], /quartz/);
  // The same in the page's words, naming the control to mark.
  assert.deepEqual(value.problems.map((p) => [p.code, p.control]), [['unknown_host', 'host']]);
  assert.match(value.problems[0].words, /^Host mineral: there is no host mineral "fluorite"; the hosts are .*quartz/);
  assert.deepEqual(opened.problems, []);
});

// What the page builds its controls and messages from: the option table's groups, the rules
// that make a control do nothing, the examples, and every message in the page's words.
test('groups, inapplicable and examples give the controls\' groups, why one does nothing, and a table per mode', async () => {
  const { value: groups } = await call('groups');
  const { value: controls } = await call('controls');
  // Every control's group is one of them, and each group with controls has a title.
  const names = new Set(groups.map((g) => g.name));
  for (const c of controls) assert.ok(names.has(c.group), c.key);
  for (const g of groups) assert.ok(g.title.length > 0, g.name);
  assert.deepEqual(groups.map((g) => g.name).filter((n) => controls.some((c) => c.group === n)),
    ['model', 'interpretation', 'raman', 'summary', 'units', 'plot']);
  const cases = [
    ['h2o', {}, ['host', 'sdTh', 'sdTm', 'draws', 'seed', 'densimeter', 'densimeterDegree', 'sdDelta']],
    ['h2o', { models: 'modern' }, ['densimeter', 'densimeterDegree', 'sdDelta']],
    ['chn', { models: 'all' }, ['host', 'sdTh', 'sdTm', 'draws', 'seed', 'densimeter', 'densimeterDegree', 'sdDelta']],
    ['co2', {}, ['host', 'sdTh', 'sdTm', 'draws', 'seed', 'densimeterDegree', 'sdDelta']],
    ['co2', { densimeter: 'Wang-2011' }, ['densimeterDegree']],
    ['co2', { standards: 'delta,rho\n' }, []],
  ];
  for (const [mode, options, off] of cases) {
    const { value } = await call('inapplicable', mode, options);
    assert.deepEqual(value.map((x) => x.key), off, `${mode} ${JSON.stringify(options)}`);
    for (const x of value) {
      assert.ok(x.words.length > 0 && !x.words.includes('--'), x.words);
      // The words name the control by its label.
      assert.ok(x.words.startsWith(controls.find((c) => c.key === x.key).label), x.words);
    }
  }
  const { value: examples } = await call('examples');
  const { value: modes } = await call('modes');
  assert.deepEqual(Object.keys(examples).sort(), modes.map((m) => m.code).sort());
  for (const [mode, csv] of Object.entries(examples)) {
    assert.equal(csv, fs.readFileSync(path.join(exampleFolder, mode + '.csv'), 'utf8'), mode);
  }
  assert.deepEqual(opened.problems, []);
});

test('inclusions words its messages, its summary and what stopped it in the page\'s terms', async () => {
  const rows = 'label;solid;Tm;TH\ngood;ice;-3,5;185,2\nnot a number;ice;-3,5;hot\nlong;ice;-2;150;x\n';
  const { value: r } = await call('inclusions', 'hal', rows, {});
  assert.deepEqual(r.messages.map((m) => [m.code, m.name, m.words]), [
    ['row_left_out', 'TH', 'Line 3, column TH: not a decimal number: "hot"'],
    ['row_left_out', '', 'Line 4, field 5: more fields than the header has (4); a label that holds a semicolon must be quoted'],
  ]);
  assert.equal(r.outcome, '3 rows: 1 used, 2 left out');
  assert.deepEqual(r.problems, []);
  const cases = [
    ['h2o', '', {}, ['no_header_row', 'table', 0,
      'The table is empty: paste rows under a line that names their columns, load an example or choose a file']],
    ['h2o', 'label,TX\na,1\n', {}, ['missing_column', 'table', 1,
      'Line 1 of the table has no column TH; the columns are label, TH, phase (may be left out)']],
    ['h2o', 'label,TH\na,150\n', { models: 'classic', host: 'quartz' }, ['needs_modern_model', 'host', 0,
      'Host mineral needs a modern model: choose modern or all under Models']],
    ['co2', 'label,TH,raman_delta\na,20,104.7\n', {}, ['needs_densimeter', 'densimeter', 2,
      'Line 2, column raman_delta: 104.7: a Raman splitting needs a densimeter: choose one under Densimeter']],
    ['co2', 'label,TH,raman_delta\na,20,104.7\n', { standards: 'delta,rho\n103,0.1\n104,x\n' },
      ['standards_rows_refused', 'standards', 0, '1 line of your standards cannot be used, and a calibration takes them all']],
  ];
  for (const [mode, csv, options, want] of cases) {
    const { value } = await call('inclusions', mode, csv, options);
    assert.equal(value.status, 1, want[0]);
    assert.deepEqual(value.problems.at(-1), { code: want[0], control: want[1], line: want[2], words: want[3] });
  }
  // The standards' own line comes before the fault it makes.
  const { value: standards } = await call('inclusions', 'co2', 'label,TH,raman_delta\na,20,104.7\n',
    { standards: 'delta,rho\n103,0.1\n104,x\n' });
  assert.deepEqual(standards.problems[0], { code: 'standards_row', control: 'standards', line: 3,
    words: 'Line 3 of your standards, column rho: not a decimal number: "x"' });
  assert.deepEqual(opened.problems, []);
});

test('columns names every column of the tables with its kind', async () => {
  const { value: columns } = await call('columns');
  const kinds = new Map(columns.map((c) => [c.name, c.kind]));
  assert.equal(kinds.get('label'), 'text');
  assert.equal(kinds.get('valid'), 'boolean');
  assert.equal(kinds.get('P_bar'), 'number');
  assert.equal(kinds.get('draws_out'), 'count');
  for (const [mode, csv] of [['hal', 'label,solid,Tm,TH\nA,ice,-3,150\n'], ['chn', 'label,TH,phase,TV,F,Tm\nB,20,l,25,0.5,5\n'],
    ['co2', 'label,TH\nC,20\n']]) {
    const options = mode === 'chn' ? {} : { models: 'all', host: 'quartz', sdTh: 0.5, draws: 20 };
    const { value } = await call('inclusions', mode, csv, options);
    const header = value.table.split('\n')[0].split(',');
    for (const name of header) assert.ok(kinds.has(name), `${mode}: ${name}`);
  }
  for (const c of columns) assert.ok(c.meaning.length > 0, c.name);
  assert.deepEqual(opened.problems, []);
});
