// The page in its user's words: the controls that do not apply disabled with the reason
// beside them, an example per mode one click from its table and plot, the phase of the form
// choosing the isochores, no message in the command line's words, a phone's width with a
// readable legend, and every control labelled, readable and visibly focused.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { examples, fileUrl, launch, linesOf, nativeBatch, open, screenshot } from './browser.mjs';

let chromium;
let page;
let problems;
before(async () => {
  chromium = await launch();
  ({ page, problems } = await open(chromium.browser, fileUrl()));
  await page.setViewport({ width: 1200, height: 1000 });
});
after(async () => {
  await chromium?.close();
});

const example = (mode) => fs.readFileSync(path.join(examples, mode + '.csv'), 'utf8');

async function reload() {
  await page.goto(fileUrl(), { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready);
}

async function replace(selector, text) {
  await page.$eval(selector, (e) => { e.value = ''; });
  if (text !== '') await page.type(selector, text);
}

// Each control of the table as a person finds it: whether it can be used, the reason shown
// beside it (its own or its group's, which its description names), and its value.
function controls() {
  return page.evaluate(() => [...document.querySelectorAll('[data-option]')].map((f) => {
    const input = f.querySelector('input, select');
    const described = (input.getAttribute('aria-describedby') || '').split(' ').filter((w) => w);
    const reasons = described.map((id) => document.getElementById(id))
      .filter((e) => e && e.classList.contains('reason'));
    const visible = (e) => e.getClientRects().length > 0;
    return {
      key: f.dataset.option,
      disabled: input.disabled,
      reason: reasons.map((e) => e.textContent).join(' '),
      shown: reasons.every(visible) && reasons.length > 0,
      value: input.type === 'checkbox' ? String(input.checked) : input.value,
    };
  }));
}

test('a control that does nothing with the others is disabled with the reason beside it', async () => {
  await reload();
  const cases = [
    ['h2o', 'classic', ''],
    ['h2o', 'modern', ''],
    ['chn', 'all', ''],
    ['co2', 'classic', ''],
    ['co2', 'classic', 'Wang-2011'],
    ['co2', 'classic', 'own'],
  ];
  for (const [mode, models, densimeter] of cases) {
    const what = `${mode} ${models} ${densimeter}`;
    await page.select('#mode', mode);
    await page.select('#models', models);
    if (mode === 'co2') await page.select('#densimeter', densimeter);
    const options = { models, ...(densimeter === 'own' ? { standards: 'delta,rho\n' }
      : densimeter ? { densimeter } : {}) };
    const want = new Map((await page.evaluate((m, o) => window.quardo.inapplicable(m, o), mode, options))
      .map((x) => [x.key, x.words]));
    for (const c of await controls()) {
      assert.equal(c.disabled, want.has(c.key), `${what}: ${c.key}`);
      if (c.disabled) {
        assert.ok(c.shown, `${what}: the reason of ${c.key} is shown`);
        // A group none of whose controls applies gives the reason once, its first control's.
        assert.ok(c.reason.length > 0 && [...want.values()].includes(c.reason), `${what}: ${c.key}: ${c.reason}`);
      } else {
        assert.equal(c.reason, '', `${what}: ${c.key}`);
      }
    }
  }
  // The reasons as they read: the host's beside its group, the degree's beside it.
  await page.select('#mode', 'h2o');
  await page.select('#models', 'classic');
  assert.equal(await page.$eval('#group-interpretation-reason', (e) => e.textContent),
    'Host mineral needs a modern model: choose modern or all under Models');
  await page.select('#mode', 'co2');
  await page.select('#models', 'modern');
  await page.select('#densimeter', 'Wang-2011');
  assert.equal(await page.$eval('#densimeterDegree-reason', (e) => e.textContent),
    'Degree of the polynomial fitted to the standards is the degree of a calibration from your standards: ' +
    'a published densimeter has its own');
  await page.select('#densimeter', '');
  assert.equal(await page.$eval('#sdDelta-reason', (e) => e.textContent),
    'Standard deviation of Δ, cm⁻¹ is the standard deviation of the Raman splittings, which need a choice under Densimeter');
  await screenshot(page, 'page-controls.png');
  assert.deepEqual(problems, []);
});

test('what was typed into a control stays while it is disabled, and the run leaves it out', async () => {
  await reload();
  await page.select('#mode', 'h2o');
  await page.select('#models', 'modern');
  await page.type('#sdTh', '0.5');
  await page.type('#draws', '50');
  await page.select('#host', 'quartz');
  await page.select('#models', 'classic');
  const off = Object.fromEntries((await controls()).map((c) => [c.key, [c.disabled, c.value]]));
  assert.deepEqual([off.sdTh, off.draws, off.host], [[true, '0.5'], [true, '50'], [true, 'quartz']]);
  // Computed with the classic models, as the command line with none of them.
  await replace('#csv', example('h2o'));
  await page.click('#compute-table');
  const table = await page.evaluate(() => [...document.querySelectorAll('#table thead th')].map((e) => e.textContent));
  assert.deepEqual(table, linesOf(nativeBatch('h2o', example('h2o')).stdout)[0].split(','));
  assert.equal(await page.$eval('#batch-problem', (e) => e.hidden), true);
  await page.select('#models', 'modern');
  const on = Object.fromEntries((await controls()).map((c) => [c.key, [c.disabled, c.value]]));
  assert.deepEqual([on.sdTh, on.draws, on.host], [[false, '0.5'], [false, '50'], [false, 'quartz']]);
  assert.deepEqual(problems, []);
});

// The table of the page after it was computed: its head and rows as shown.
function tableShown() {
  return page.evaluate(() => ({
    head: [...document.querySelectorAll('#table thead th')].map((e) => e.textContent),
    rows: [...document.querySelectorAll('#table tbody tr')].map((r) => [...r.cells].map((c) => c.title || c.textContent)),
    lines: [...document.querySelectorAll('#plot svg path.isochore, #plot svg path.extrapolated')].length,
    csv: document.getElementById('csv').value,
    summary: document.getElementById('summary').textContent,
  }));
}

test('every mode\'s example is one click from its table and plot, and the rows typed before come back', async () => {
  await reload();
  await page.select('#models', 'all');
  await replace('#csv', 'label,TH\nmine,150\n');
  const modes = await page.evaluate(() => window.quardo.modes().map((m) => m.code));
  assert.deepEqual(modes.sort(), ['chm', 'chn', 'co2', 'h2o', 'hal']);
  for (const mode of modes) {
    await page.select('#mode', mode);
    await page.click('#load-example');
    const s = await tableShown();
    const want = nativeBatch(mode, example(mode), ['--model', 'all']);
    assert.equal(want.status, 0, want.stderr);
    assert.equal(s.csv, example(mode), mode);
    assert.deepEqual(s.head, linesOf(want.stdout)[0].split(','), mode);
    assert.equal(s.rows.length, Math.min(300, linesOf(want.stdout).length - 1), mode);
    assert.ok(s.lines > 0, mode);
    const rows = linesOf(example(mode)).length - 1;
    assert.equal(s.summary, `${rows} rows: ${rows} used, 0 left out`, mode);
  }
  await page.click('#restore-rows');
  assert.equal(await page.$eval('#csv', (e) => e.value), 'label,TH\nmine,150\n');
  assert.equal(await page.$eval('#restore-rows', (e) => e.hidden), true);
  assert.deepEqual(problems, []);
});

test('the phase of the form chooses the isochores of its table', async () => {
  await reload();
  await page.select('#models', 'all');
  const cases = [
    ['h2o', { label: 'A', TH: '150' }, 'liquid', ['liquid']],
    ['h2o', { label: 'A', TH: '150' }, 'vapour', ['vapour']],
    ['h2o', { label: 'A', TH: '150' }, '', ['liquid', 'vapour']],
    ['co2', { label: 'B', TH: '20' }, 'vapour', ['vapour']],
    // A brine of 0.35 mass % NaCl homogenized into its vapour at 400 °C: Driesner's vapour alone.
    ['hal', { label: 'C', solid: 'ice', Tm: '-0.2', TH: '400' }, 'vapour', ['vapour']],
    ['hal', { label: 'C', solid: 'ice', Tm: '-0.2', TH: '400' }, 'liquid', ['liquid']],
  ];
  for (const [mode, o, phase, isochores] of cases) {
    const what = `${mode} ${phase || 'not recorded'}`;
    await page.select('#mode', mode);
    for (const [name, value] of Object.entries(o)) {
      if (name === 'solid') await page.select(`#${mode}-solid`, value);
      else await replace(`#${mode}-${name}`, value);
    }
    await page.select(`#${mode}-phase`, phase);
    await page.click('#compute');
    const s = await tableShown();
    const names = Object.keys(o);
    const csv = [...names, 'phase'].join(',') + '\n' + [...names.map((n) => o[n]), phase].join(',') + '\n';
    const want = linesOf(nativeBatch(mode, csv, ['--model', 'all']).stdout).map((l) => l.split(','));
    const column = want[0].indexOf('isochore');
    assert.deepEqual(s.rows.map((r) => r.slice(0, column + 1)), want.slice(1).map((r) => r.slice(0, column + 1)), what);
    assert.deepEqual([...new Set(s.rows.map((r) => r[column]))].sort(), isochores, what);
  }
  assert.deepEqual(problems, []);
});

// Every text the page shows of the table's run: its problems, messages, reasons, status.
function shownWords() {
  return page.evaluate(() => [...document.querySelectorAll('#status, #problem, #batch-problem p, #summary, #message-list li, .reason')]
    .filter((e) => e.getClientRects().length > 0).map((e) => e.textContent).filter((t) => t.trim() !== ''));
}

test('no message the page shows speaks the command line', async () => {
  await reload();
  const standards = 'delta,rho\n103,0.1\n104,x\n';
  const cases = [
    ['h2o', '', {}],
    ['h2o', 'label,TX\na,1\n', {}],
    ['h2o', 'label,TH,TH\na,1,2\n', {}],
    ['hal', 'label;solid;Tm;TH\ngood;ice;-3,5;185,2\nbad;ice;-3,5;hot\nlong;ice;-2;150;x\nsalty;ice;-30;150\n', { models: 'all' }],
    ['hal', 'label,solid,Tm,TH\na,ice,-3.5,1,5\n', {}],
    ['hal', 'label,solid,Tm,TH\ncold,ice,-25,150\n', {}],
    ['hal', example('hal'), { tstep: '0.001', models: 'modern' }],
    ['hal', example('hal'), { tmax: '-300', models: 'modern' }],
    ['h2o', example('h2o'), { draws: 'many', models: 'modern' }],
    ['co2', 'label,TH,raman_delta\na,20,104.7\n', {}],
    ['co2', 'label,TH,raman_delta\na,20,104.7\n', { densimeter: 'own', standards }],
    ['co2', 'label,TH,raman_delta\na,20,104.7\n', { densimeter: 'own', standards: 'delta\n' }],
    ['co2', 'label,TH,raman_delta\na,,110\n', { densimeter: 'Wang-2011' }],
  ];
  const seen = [];
  for (const [mode, csv, options] of cases) {
    await page.select('#mode', mode);
    await page.select('#models', options.models || 'classic');
    for (const key of ['tstep', 'tmax', 'draws']) await replace('#' + key, options[key] || '');
    if (mode === 'co2') {
      await page.select('#densimeter', options.densimeter || '');
      if (options.standards) await replace('#standards', options.standards);
    }
    await replace('#csv', csv);
    await page.click('#compute-table');
    const words = await shownWords();
    assert.ok(words.some((w) => !/^(Computed|Ready)/.test(w)), `${mode} ${csv}: a message is shown`);
    for (const w of words) {
      assert.ok(!w.includes('--') && !w.includes('standard input') && !w.includes('quardo-batch'), w);
    }
    seen.push(...words);
  }
  // The form's own problems too.
  await page.select('#mode', 'h2o');
  await replace('#h2o-TH', '1e3');
  await page.click('#compute');
  const form = await shownWords();
  for (const w of form) assert.ok(!w.includes('--') && !w.includes('standard input'), w);
  // Among them, as the page words them.
  for (const w of [
    'The table is empty: paste rows under a line that names their columns, load an example or choose a file',
    'Line 1 of the table has no column TH; the columns are label, TH, phase (may be left out)',
    'Line 1 of the table names the column TH twice',
    'Line 3, column TH: not a decimal number: "hot"',
    'Warning on line 2 (inclusion "cold"), column Tm: ice melting at -25 °C lies below the H2O-NaCl ' +
      'eutectic, -21.2 °C: impossible for water with NaCl alone; other salts (CaCl2, MgCl2) are likely',
    'Highest temperature of the modern isochores, °C: -300 does not lie above -273.15 °C and at most 2000 °C',
    'Monte Carlo draws needs a whole number from 1 to 1000000, not "many"',
    'Line 3 of your standards, column rho: not a decimal number: "x"',
    'Your standards have no column rho: their first line is delta,rho (g/cm³) or delta,T_C,P_bar (a gas cell)',
  ]) {
    assert.ok(seen.includes(w), w);
  }
  assert.deepEqual(problems, []);
});

// The size in pixels at which the plot's legend shows its texts, and how wide the page is.
function measure() {
  return page.evaluate(() => {
    const texts = [...document.querySelectorAll('#plot svg text.legend')];
    const px = texts.map((t) => Number(t.getAttribute('font-size')) * t.getScreenCTM().a);
    const svg = document.querySelector('#plot svg').getBoundingClientRect();
    const area = document.querySelector('#plot svg').viewBox.baseVal;
    const legendTop = Math.min(...texts.map((t) => t.getBoundingClientRect().top));
    const wrap = document.getElementById('table-wrap');
    return {
      page: document.documentElement.scrollWidth,
      view: window.innerWidth,
      smallest: Math.min(...px),
      texts: texts.length,
      plotRight: svg.right,
      legendBelow: legendTop > svg.top + svg.height * 0.6,
      height: area.height,
      tableRight: wrap.getBoundingClientRect().right,
      tableScrolls: wrap.scrollWidth > wrap.clientWidth,
      form: document.getElementById('batch').getBoundingClientRect().right,
    };
  });
}

test('at phone width nothing but the tables scrolls sideways and the legend is readable below the plot', async () => {
  await page.setViewport({ width: 360, height: 740, isMobile: true, hasTouch: true });
  await reload();
  await page.select('#mode', 'hal');
  await page.select('#models', 'all');
  await page.click('#load-example');
  const m = await measure();
  assert.ok(m.page <= m.view, JSON.stringify(m));
  assert.ok(m.plotRight <= m.view && m.tableRight <= m.view && m.form <= m.view, JSON.stringify(m));
  assert.ok(m.tableScrolls, 'the table scrolls inside its box');
  assert.ok(m.texts > 5 && m.smallest >= 9, JSON.stringify(m));
  assert.ok(m.legendBelow, JSON.stringify(m));
  await screenshot(page, 'page-phone-example.png');
  // At a desktop's width the plot is drawn at its own size.
  await page.setViewport({ width: 1200, height: 1000 });
  await reload();
  await page.select('#mode', 'hal');
  await page.click('#load-example');
  const d = await measure();
  assert.ok(d.smallest >= 9, JSON.stringify(d));
  assert.ok(d.page <= d.view, JSON.stringify(d));
  await screenshot(page, 'page-desktop-example.png');
  assert.deepEqual(problems, []);
});

// The WCAG 2 contrast of two colours given as CSS rgb() texts.
const kContrastCheck = `
  window.contrastOf = (fg, bg) => {
    const channels = (c) => c.match(/[\\d.]+/g).slice(0, 3).map(Number).map((v) => {
      const s = v / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    const lum = (c) => { const [r, g, b] = channels(c); return 0.2126 * r + 0.7152 * g + 0.0722 * b; };
    const [a, b] = [lum(fg), lum(bg)].sort((x, y) => y - x);
    return (a + 0.05) / (b + 0.05);
  };
  window.backgroundOf = (e) => {
    for (let n = e; n; n = n.parentElement) {
      const bg = getComputedStyle(n).backgroundColor;
      if (!/rgba\\(.*, 0\\)$/.test(bg) && bg !== 'transparent') return bg;
    }
    return 'rgb(255, 255, 255)';
  };`;

test('every control is labelled, every text readable against its background, every focus visible', async () => {
  await reload();
  await page.select('#mode', 'co2');
  await page.select('#models', 'all');
  await page.select('#densimeter', 'own');
  await page.click('#load-example');
  await page.addScriptTag({ content: kContrastCheck });
  const audit = await page.evaluate(() => {
    const visible = (e) => e.getClientRects().length > 0;
    const unlabelled = [];
    for (const e of document.querySelectorAll('input, select, textarea, button, [tabindex]')) {
      if (!visible(e)) continue;
      const labels = e.labels ? [...e.labels].map((l) => l.textContent.trim()).join('') : '';
      const named = e.getAttribute('aria-labelledby')
        ? e.getAttribute('aria-labelledby').split(' ').map((id) => document.getElementById(id)?.textContent || '').join('')
        : '';
      const name = labels || e.getAttribute('aria-label') || named ||
        (e.tagName === 'BUTTON' ? e.textContent.trim() : '');
      if (!name) unlabelled.push(e.id || e.outerHTML.slice(0, 60));
    }
    const low = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let t = walker.nextNode(); t; t = walker.nextNode()) {
      const e = t.parentElement;
      if (!t.textContent.trim() || !visible(e) || e.closest('svg, [disabled], :disabled, option')) continue;
      const style = getComputedStyle(e);
      const ratio = window.contrastOf(style.color, window.backgroundOf(e));
      const large = parseFloat(style.fontSize) >= 24 || (parseFloat(style.fontSize) >= 18.66 && Number(style.fontWeight) >= 700);
      if (ratio < (large ? 3 : 4.5)) low.push(`${t.textContent.trim().slice(0, 40)}: ${ratio.toFixed(2)}`);
    }
    return { unlabelled, low };
  });
  assert.deepEqual(audit.unlabelled, []);
  assert.deepEqual(audit.low, []);
  // Each control reached from the keyboard shows where the focus is.
  const ids = await page.evaluate(() => [...document.querySelectorAll('input, select, textarea, button')]
    .filter((e) => e.getClientRects().length > 0 && !e.disabled && e.id).map((e) => e.id));
  assert.ok(ids.length > 15, ids.join(' '));
  for (const id of ids) {
    await page.focus('#' + id);
    await page.keyboard.press('Shift');  // a key pressed: the focus is the keyboard's
    const ring = await page.evaluate(() => {
      const s = getComputedStyle(document.activeElement);
      return { id: document.activeElement.id, style: s.outlineStyle, width: parseFloat(s.outlineWidth) };
    });
    assert.equal(ring.id, id);
    assert.ok(ring.style !== 'none' && ring.width >= 2, JSON.stringify(ring));
  }
  assert.deepEqual(problems, []);
});
