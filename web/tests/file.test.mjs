// The page opened from disk, as a person without a web server uses it: the form, the
// reports against the native program's, a refused value, keyboard only and phone width.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { enter, fileUrl, kInclusions, launch, nativeReport, open, screenshot } from './browser.mjs';

let chromium;
let page;
let problems;
let requests;
before(async () => {
  chromium = await launch();
  ({ page, problems, requests } = await open(chromium.browser, fileUrl()));
  await page.setViewport({ width: 1000, height: 900 });
});
after(async () => {
  await chromium?.close();
});

test('opened from a file the page loads the module that carries its WebAssembly', async () => {
  const names = requests.map((r) => r.url.split('/').pop());
  assert.ok(names.includes('quardo-single.js'), names.join(' '));
  assert.ok(!names.includes('quardo.wasm'), names.join(' '));
  assert.deepEqual(problems, []);
});

test('every inclusion typed into the form gives the native program\'s report byte for byte', async () => {
  for (const { mode, o } of kInclusions) {
    const shown = await enter(page, mode, o);
    assert.equal(shown.problem, null, `${mode} ${o.label}`);
    assert.ok(Buffer.from(shown.report, 'utf8').equals(nativeReport(mode, o)), `${mode} ${o.label}`);
  }
  await enter(page, 'hal', { label: 'ice inclusion', solid: 'ice', Tm: '-10', TH: '100' });
  await screenshot(page, 'page-desktop.png');
  assert.deepEqual(problems, []);
});

test('a refused value is named beside the form and everything typed stays', async () => {
  const cases = [
    { mode: 'h2o', o: { label: 'too hot', TH: '400' }, column: 'TH',
      text: 'Homogenization temperature TH, °C: 400 is above the critical temperature of water, 374.14 °C' },
    { mode: 'hal', o: { label: 'comma', solid: 'ice', Tm: '-5,', TH: '150' }, column: 'Tm',
      text: 'Final melting temperature Tm of that solid, °C: not a decimal number: "-5," (the decimal mark is a point)' },
    { mode: 'chm', o: { label: 'no fraction', TH: '20', phase: 'gas', TV: '25', F: '', TH_total: '' }, column: 'F',
      text: 'CO2 volume fraction F at TV, 0 to 1: no value' },
    { mode: 'chn', o: { label: 'fraction', TH: '20', phase: 'gas', TV: '25', F: '1.5', Tm: '' }, column: 'F',
      text: 'CO2 volume fraction F at TV, 0 to 1: the CO2 fraction 1.5 does not lie between 0 and 1' },
  ];
  for (const c of cases) {
    const shown = await enter(page, c.mode, c.o);
    assert.equal(shown.report, null);
    assert.equal(shown.problem, c.text);
    const state = await page.evaluate((mode, column) => {
      const values = {};
      for (const e of document.querySelectorAll(`#mode-${mode} input, #mode-${mode} select`)) values[e.name] = e.value;
      const bad = document.getElementById(`${mode}-${column}`);
      return { values, invalid: bad.getAttribute('aria-invalid'), focused: document.activeElement === bad,
        described: bad.getAttribute('aria-describedby') };
    }, c.mode, c.column);
    // What was typed stays; a choice not touched keeps its first value.
    assert.deepEqual(Object.fromEntries(Object.keys(c.o).map((k) => [k, state.values[k]])), c.o);
    assert.equal(state.invalid, 'true');
    assert.ok(state.focused);
    assert.match(state.described, /\bproblem\b/);
    assert.equal(await page.$eval('#status', (e) => e.textContent), 'Not computed: the form says why.');
  }
  // Put right, the same form computes, and the mark goes.
  const fixed = await enter(page, 'h2o', { TH: '150' });
  assert.ok(Buffer.from(fixed.report, 'utf8').equals(nativeReport('h2o', { label: 'too hot', TH: '150' })));
  assert.equal(await page.$eval('#h2o-TH', (e) => e.getAttribute('aria-invalid')), null);
  assert.equal(await page.$eval('#status', (e) => e.textContent), 'The report is below.');
  assert.deepEqual(problems, []);
});

test('a problem beside the form goes as soon as its field is changed, the text kept', async () => {
  const shown = await enter(page, 'h2o', { label: 'too hot', TH: '400' });
  assert.match(shown.problem, /^Homogenization temperature TH, °C: 400 is above the critical temperature/);
  await page.focus('#h2o-TH');
  await page.keyboard.press('Backspace');
  const state = await page.evaluate(() => {
    const th = document.getElementById('h2o-TH');
    return { problem: document.getElementById('problem').hidden, text: document.getElementById('problem').textContent,
      invalid: th.getAttribute('aria-invalid'), described: th.getAttribute('aria-describedby'), value: th.value };
  });
  assert.deepEqual(state, { problem: true, text: '', invalid: null, described: null, value: '40' });
  // A field the problem is not about leaves it where it is.
  await enter(page, 'h2o', { TH: '400' });
  await page.type('#h2o-label', ' again');
  assert.equal(await page.$eval('#problem', (e) => e.hidden), false);
  assert.deepEqual(problems, []);
});

test('the form works from the keyboard alone', async () => {
  await page.goto(fileUrl(), { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready);
  const focused = () => page.evaluate(() => document.activeElement.id);
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'mode');
  await page.keyboard.press('ArrowDown');  // h2o, then co2
  // The select reports its new value a moment later, as a person sees the form change.
  await page.waitForFunction(() => !document.getElementById('mode-co2').hidden);
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'co2-label');
  await page.keyboard.type('keyboard only');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'co2-TH');
  await page.keyboard.type('-12.5');
  await page.keyboard.press('Enter');
  const report = await page.$eval('#report', (e) => e.textContent);
  assert.ok(Buffer.from(report, 'utf8').equals(nativeReport('co2', { label: 'keyboard only', TH: '-12.5' })));
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'co2-phase');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'co2-raman_delta');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'compute');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'report');  // the report can be scrolled from the keyboard
  assert.deepEqual(problems, []);
});

test('at phone width nothing but the report scrolls sideways', async () => {
  await page.setViewport({ width: 360, height: 740, isMobile: true, hasTouch: true });
  await enter(page, 'chn', kInclusions.find((c) => c.mode === 'chn').o);
  const widths = await page.evaluate(() => ({
    page: document.documentElement.scrollWidth,
    view: window.innerWidth,
    form: document.getElementById('inclusion').getBoundingClientRect().right,
  }));
  assert.ok(widths.page <= widths.view, JSON.stringify(widths));
  assert.ok(widths.form <= widths.view, JSON.stringify(widths));
  await screenshot(page, 'page-phone.png');
  assert.deepEqual(problems, []);
});
