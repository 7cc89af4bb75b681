// window.quardo, the page's programming interface: what users' own pages and these tests
// call. Reports against the native program's, refusals with their column and reason, and
// the argument checks.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { fileUrl, kInclusions, launch, nativeReport, open } from './browser.mjs';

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
    'no option "step"; the options are atT, pressureUnit, temperatureUnit, models, tstep, tmax, host, sdTh, sdTm, draws, seed, logP, densimeter, densimeterDegree, sdDelta, reports, plot, standards');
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
