// The page: a form for the observations of one inclusion and its report; the summary (a
// line per inclusion and model), the isochore table and the plot of that inclusion or of a
// table of many, with their downloads. It calls the
// calculator only through window.quardo (quardo-api.js).
'use strict';

// What each observation is, in the words of the microscope; per mode where they differ.
const kObservations = {
  label: {
    text: 'Inclusion label',
    hint: 'The report keeps up to 40 characters (an accented letter or a symbol counts as two or three).',
  },
  TH: { text: 'Homogenization temperature TH, °C', number: true },
  solid: {
    text: 'Solid that melted last',
    choices: [['ice', 'ice'], ['nacl', 'halite (NaCl)'], ['clat', 'clathrate']],
  },
  Tm: { text: 'Final melting temperature Tm of that solid, °C', number: true },
  phase: { text: 'CO2 homogenized into', choices: [['liquid', 'liquid'], ['gas', 'gas']] },
  TV: { text: 'Temperature TV of the CO2 volume estimate, °C', number: true },
  F: { text: 'CO2 volume fraction F at TV, 0 to 1', number: true },
  raman_delta: {
    text: 'Raman splitting Δ of the CO2 Fermi diad, cm⁻¹',
    hint: 'Its density comes from the Raman densimeter chosen below; with TH empty the report is left out.',
    number: true,
  },
};
// The phase of a pure-water, pure-CO2 or water-NaCl inclusion chooses the isochores of a
// table; the report this page shows is the same either way, so the form does not ask for it.
const kModeObservations = {
  h2o: { phase: { omitted: true } },
  co2: { phase: { omitted: true } },
  hal: { phase: { omitted: true } },
  chm: {
    TH: { text: 'CO2 homogenization temperature TH, °C', number: true },
    TH_total: {
      text: 'Total homogenization temperature TH_total, °C',
      hint: 'Where the Duan-Zhang-2006 isochore starts; the classic report does not use it.',
      number: true,
    },
  },
  chn: {
    TH: { text: 'CO2 homogenization temperature TH, °C', number: true },
    Tm: {
      text: 'Clathrate melting temperature Tm, °C',
      hint: 'Leave it empty for an inclusion without salt.',
      number: true,
    },
  },
};

const $ = (id) => document.getElementById(id);

function describe(mode, name) {
  return (kModeObservations[mode] || {})[name] || kObservations[name] || { text: name };
}

// One fieldset per mode, all kept in the page, so that what was typed for one mode stays
// when another is chosen for a while.
function buildForm(modes) {
  const select = $('mode');
  const holder = $('observations');
  for (const mode of modes) {
    const option = document.createElement('option');
    option.value = mode.code;
    option.textContent = mode.code + ': ' + mode.fluid;
    select.appendChild(option);

    const set = document.createElement('fieldset');
    set.id = 'mode-' + mode.code;
    set.dataset.mode = mode.code;
    const legend = document.createElement('legend');
    legend.textContent = 'One inclusion of ' + mode.fluid;
    set.appendChild(legend);
    for (const o of mode.observations) {
      const d = describe(mode.code, o.name);
      if (d.omitted) continue;
      const id = mode.code + '-' + o.name;
      const field = document.createElement('div');
      field.className = 'field';
      const label = document.createElement('label');
      label.htmlFor = id;
      label.textContent = d.text;
      field.appendChild(label);
      let input;
      if (d.choices) {
        input = document.createElement('select');
        for (const [value, text] of d.choices) {
          const c = document.createElement('option');
          c.value = value;
          c.textContent = text;
          input.appendChild(c);
        }
      } else {
        input = document.createElement('input');
        input.type = 'text';
        input.autocomplete = 'off';
        input.spellcheck = false;
        if (d.number) input.inputMode = 'decimal';
      }
      input.id = id;
      input.name = o.name;
      if (d.hint) {
        const hint = document.createElement('span');
        hint.className = 'hint';
        hint.id = id + '-hint';
        hint.textContent = d.hint;
        input.setAttribute('aria-describedby', hint.id);
        field.appendChild(input);
        field.appendChild(hint);
      } else {
        field.appendChild(input);
      }
      set.appendChild(field);
    }
    holder.appendChild(set);
  }
  select.addEventListener('input', showMode);
  select.addEventListener('change', showMode);
  showMode();
}

function showMode() {
  const code = $('mode').value;
  for (const set of $('observations').children) set.hidden = set.dataset.mode !== code;
}

function clearProblem() {
  $('problem').hidden = true;
  $('problem').textContent = '';
  for (const input of document.querySelectorAll('[aria-invalid]')) {
    input.removeAttribute('aria-invalid');
    if (input.dataset.describedby) input.setAttribute('aria-describedby', input.dataset.describedby);
    else input.removeAttribute('aria-describedby');
  }
}

// Shows why the inclusion was refused beside the form; what was typed stays as it is.
function showProblem(code, error) {
  const problem = $('problem');
  const input = error.column ? $(code + '-' + error.column) : null;
  problem.textContent = (input
    ? describe(code, error.column).text + ': ' + error.reason
    : (error.reason || error.message)) +
    (error.warnings || []).map((w) => ' ' + warningText(w, true)).join('');
  problem.hidden = false;
  $('result').hidden = true;
  if (input) {
    input.setAttribute('aria-invalid', 'true');
    input.dataset.describedby = input.getAttribute('aria-describedby') || '';
    input.setAttribute('aria-describedby', (input.dataset.describedby + ' problem').trim());
    input.focus();
  }
}

// The tables of the last computation, its plot and its mode, for the downloads.
const last = { code: '', table: '', summary: '', svg: '' };
// The table shows this many of its lines; the download holds all of them.
const kShownLines = 300;
// Pixels of the PNG per point of the plot: 300 dots per inch, as quardo-batch draws it.
const kPngPixelsPerPoint = 300 / 72;

function compute(event) {
  event.preventDefault();
  clearProblem();
  const code = $('mode').value;
  const observations = {};
  for (const input of $('mode-' + code).querySelectorAll('input, select')) {
    observations[input.name] = input.value;
  }
  // A Raman splitting alone gives isochores but no report, which is computed from TH.
  const ramanAlone = !observations.TH && observations.raman_delta;
  try {
    if (ramanAlone) {
      $('result').hidden = true;
      $('status').textContent = 'No report without TH: the table below comes from the Raman splitting.';
    } else {
      $('report').textContent = window.quardo.report(code, observations);
      $('result').hidden = false;
      $('status').textContent = 'The report is below.';
    }
  } catch (error) {
    $('status').textContent = 'Not computed: the form says why.';
    showProblem(code, error);
    return;
  }
  // The same inclusion as a table of one row gives its isochores.
  const names = Object.keys(observations);
  const quote = (v) => '"' + String(v).replace(/"/g, '""') + '"';
  const csv = names.join(',') + '\n' + names.map((n) => quote(observations[n])).join(',') + '\n';
  computeTable(code, csv, { form: names });
}

// The fieldset of the controls of each group of the command line's options.
const kGroupFieldsets = {
  interpretation: 'interpretation-options',
  raman: 'raman-options',
  summary: 'summary-options',
  units: 'summary-options',
};
const kOtherFieldset = 'isochore-options';
// The densimeter's choice of the standards pasted beside it.
const kOwnStandards = 'own';

// One control per option the page offers, in the order of the command line's usage, each in
// the fieldset of its group; a fieldset without controls stays hidden.
function buildControls(controls) {
  for (const c of controls) {
    const field = document.createElement('div');
    field.className = c.kind === 'flag' ? 'field check' : 'field';
    const label = document.createElement('label');
    label.htmlFor = c.key;
    label.textContent = c.label;
    let input;
    if (c.choices.length > 0) {
      input = document.createElement('select');
      const choices = c.default === '' ? [{ value: '', text: 'none' }, ...c.choices] : c.choices;
      for (const choice of choices) {
        const option = document.createElement('option');
        option.value = choice.value;
        option.textContent = choice.text;
        input.appendChild(option);
      }
      if (c.default !== '') input.value = c.default;
    } else {
      input = document.createElement('input');
      if (c.kind === 'flag') {
        input.type = 'checkbox';
      } else {
        input.type = 'text';
        input.inputMode = c.kind === 'whole' ? 'numeric' : 'decimal';
        input.autocomplete = 'off';
        input.spellcheck = false;
        if (c.default !== '') input.placeholder = c.default;
      }
    }
    input.id = c.key;
    input.name = c.key;
    if (c.kind === 'flag') field.append(input, label);
    else field.append(label, input);
    const set = $(kGroupFieldsets[c.group] || kOtherFieldset);
    set.appendChild(field);
    set.hidden = false;
  }
}

// The densimeter's controls of a co2 table: its published ones, or the standards pasted
// beside it fitted by a polynomial of the chosen degree; shown for co2 alone.
function setUpDensimeter() {
  const densimeter = $('densimeter');
  if (!densimeter) return;
  const own = document.createElement('option');
  own.value = kOwnStandards;
  own.textContent = 'my standards';
  densimeter.appendChild(own);
  densimeter.closest('.field').after($('standards').closest('.field'));
  $('densimeterDegree').closest('.field').dataset.densimeter = kOwnStandards;
  const show = () => {
    $('raman-options').hidden = $('mode').value !== 'co2';
    for (const field of $('raman-options').querySelectorAll('[data-densimeter]')) {
      field.hidden = densimeter.value !== field.dataset.densimeter;
    }
  };
  densimeter.addEventListener('change', show);
  $('mode').addEventListener('change', show);
  show();
}

// The options of the table and plot as the controls give them; the densimeter's apart.
function tableOptions() {
  const o = { reports: true, plot: true };
  for (const c of window.quardo.controls()) {
    if (c.group === 'raman') continue;
    if (c.kind === 'flag') {
      if ($(c.key).checked) o[c.key] = true;
      continue;
    }
    const value = $(c.key).value.trim();
    if (value !== '') o[c.key] = value;
  }
  // The densimeter of a co2 table: a published one, or the pasted standards.
  if ($('mode').value === 'co2' && $('densimeter')) {
    const choice = $('densimeter').value;
    if (choice === kOwnStandards) {
      o.standards = $('standards').value;
      o.densimeterDegree = $('densimeterDegree').value;
    } else if (choice !== '') {
      o.densimeter = choice;
    }
    const sd = $('sdDelta').value.trim();
    if (choice !== '' && sd !== '') o.sdDelta = sd;
  }
  return o;
}

function clearBatchProblem() {
  $('batch-problem').hidden = true;
  $('batch-problem').textContent = '';
  for (const input of $('batch').querySelectorAll('[aria-invalid]')) {
    input.removeAttribute('aria-invalid');
    input.removeAttribute('aria-errormessage');
  }
}

// A run that could not start (an option, the header of the table): the reason beside the
// controls, the control to blame marked; nothing typed changes.
function showBatchProblem(errors) {
  const problem = $('batch-problem');
  problem.textContent = errors.join('\n');
  problem.hidden = false;
  const options = Object.fromEntries(window.quardo.controls().map((c) => [c.name, c.key]));
  const named = /^option (--[a-z-]+)/.exec(errors[0] || '');
  const standards = errors.some((e) => /densimeter's standards|^standards:\d+:/.test(e));
  const densimeter = errors.some((e) => /needs a densimeter/.test(e));
  const input = named && options[named[1]] ? $(options[named[1]])
    : standards ? $('standards') : densimeter ? $('densimeter') : $('csv');
  input.setAttribute('aria-invalid', 'true');
  input.setAttribute('aria-errormessage', 'batch-problem');
  input.focus();
}

// The fields of a CSV text as rows (the table quardo-batch writes: commas, double quotes).
function parseCsv(text, most) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length && rows.length < most; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { field += '"'; ++i; }
      else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { row.push(field); field = ''; }
    else if (c === '\n') { row.push(field); rows.push(row); row = []; field = ''; }
    else if (c !== '\r') field += c;
  }
  if (field !== '' || row.length > 0) rows.push([...row, field]);
  return rows;
}

function countLines(text) {
  let n = 0;
  for (let i = text.indexOf('\n'); i >= 0; i = text.indexOf('\n', i + 1)) ++n;
  return n;
}

// The summary: its numbers rounded to the digits that matter for each quantity (the full
// value on hovering and in the download), the input's own columns as they are.
function showSummary(summary) {
  const rows = parseCsv(summary, kShownLines + 1);
  const lines = Math.max(rows.length - 1, 0);
  const head = $('summary-table').tHead;
  const body = $('summary-table').tBodies[0];
  head.replaceChildren();
  body.replaceChildren();
  if (rows.length === 0) return;
  const names = rows[0];
  // The computed columns start at the model's; those before it are the input's own.
  const first = names.indexOf('model');
  const columns = names.map((n, k) => (k === 0 || k >= first ? window.quardo.column(n) : null));
  const tr = head.insertRow();
  names.forEach((name, k) => {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = name;
    if (columns[k]) th.title = columns[k].meaning;
    tr.appendChild(th);
  });
  for (const row of rows.slice(1)) {
    const line = body.insertRow();
    row.forEach((value, k) => {
      const cell = line.insertCell();
      const c = columns[k];
      if (c && c.kind === 'number' && value !== '') {
        cell.textContent = Number(value).toFixed(c.decimals);
        cell.title = value;
        cell.className = 'number';
      } else {
        cell.textContent = value;
      }
    });
  }
  const all = Math.max(countLines(summary) - 1, 0);
  $('summary-caption').textContent = all > kShownLines
    ? `The first ${kShownLines} lines of the summary; the download holds all of them, in full precision.`
    : `${lines} ${lines === 1 ? 'line' : 'lines'}: one per inclusion and model, the numbers rounded (the download holds them in full).`;
}

function showTable(table) {
  const rows = parseCsv(table, kShownLines + 1);
  const lines = Math.max(countLines(table) - 1, 0);
  const head = $('table').tHead;
  const body = $('table').tBodies[0];
  head.replaceChildren();
  body.replaceChildren();
  if (rows.length > 0) {
    const meanings = new Map(window.quardo.columns().map((c) => [c.name, c.meaning]));
    const tr = head.insertRow();
    for (const name of rows[0]) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = name;
      if (meanings.has(name)) th.title = meanings.get(name);
      tr.appendChild(th);
    }
  }
  for (const row of rows.slice(1)) {
    const tr = body.insertRow();
    for (const value of row) tr.insertCell().textContent = value;
  }
  $('table-caption').textContent = lines > kShownLines
    ? `The first ${kShownLines} of ${lines} lines; the download holds all of them.`
    : `${lines} ${lines === 1 ? 'line' : 'lines'}: one per inclusion, temperature and model.`;
}

// Selects line `n` (from 1) of the text area, where a message points.
function selectLine(n) {
  const text = $('csv').value;
  let start = 0;
  for (let k = 1; k < n && start >= 0; ++k) {
    start = text.indexOf('\n', start);
    if (start >= 0) ++start;
  }
  if (start < 0) return;
  const end = text.indexOf('\n', start);
  $('csv').focus();
  $('csv').setSelectionRange(start, end < 0 ? text.length : end);
}

// A warning in the page's words: for the form, the physics alone beside the field it names;
// for a table, the inclusion and the observation's column too.
function warningText(w, form) {
  if (form) return 'Warning: ' + w.reason;
  const where = [w.label ? `inclusion "${w.label}"` : '', w.column].filter((x) => x).join(', ');
  return 'Warning' + (where ? ' on ' + where : '') + ': ' + w.reason;
}

// The warnings, the rows left out and the notes beside the table; each leads to its row (the
// text area's line) or, for the inclusion of the form, to the field it names.
function showMessages(code, messages, source) {
  const list = $('message-list');
  list.replaceChildren();
  for (const m of messages) {
    const item = document.createElement('li');
    if (m.warning) item.className = 'warning';
    else if (m.note) item.className = 'note';
    const go = document.createElement('button');
    go.type = 'button';
    go.className = 'link';
    const field = !source.form ? null
      : m.warning ? (m.warning.column && $(code + '-' + m.warning.column) ? m.warning.column : null)
        : m.column > 0 ? source.form[m.column - 1] : null;
    go.textContent = source.form ? (field ? describe(code, field).text : 'The inclusion')
      : `Line ${m.line}`;
    go.addEventListener('click', () => {
      if (source.form) { if (field) $(code + '-' + field).focus(); } else selectLine(m.line);
    });
    item.append(go, ': ' + (m.warning ? warningText(m.warning, source.form) : m.text));
    list.appendChild(item);
  }
  $('messages').hidden = messages.length === 0;
}

function showPlot(svg) {
  const doc = new DOMParser().parseFromString(svg, 'image/svg+xml');
  const root = doc.documentElement;
  $('plot').replaceChildren();
  if (root.nodeName !== 'svg' || doc.getElementsByTagName('parsererror').length > 0) return false;
  root.removeAttribute('width');
  root.removeAttribute('height');
  root.setAttribute('aria-hidden', 'true');
  $('plot').appendChild(document.importNode(root, true));
  return true;
}

// Computes the table and plot of `csv`, from the text area or (source.form, the names of
// its columns) from the form, and shows them.
function computeTable(code, csv, source) {
  clearBatchProblem();
  let r;
  try {
    r = window.quardo.inclusions(code, csv, tableOptions());
  } catch (error) {
    showBatchProblem([error.message]);
    return;
  }
  if (r.status === 1) {
    $('results').hidden = true;
    $('status').textContent = 'Not computed: the reason is beside the table’s controls.';
    showBatchProblem(r.errors.length > 0 ? r.errors : [r.summary]);
    return;
  }
  last.code = code;
  last.table = r.table;
  last.summary = r.summaryTable;
  last.svg = r.svg;
  $('summary').textContent = r.summary.replace(/^quardo-batch: /, '');
  showSummary(r.summaryTable);
  showTable(r.table);
  showMessages(code, r.messages, source);
  const drawn = showPlot(r.svg);
  $('plot-figure').hidden = !drawn;
  $('download-svg').disabled = !drawn;
  $('download-png').disabled = !drawn;
  $('reports').textContent = r.reports;
  $('results').hidden = false;
  const warned = r.messages.some((m) => m.warning);
  if (!source.form) {
    $('status').textContent = r.messages.some((m) => !m.note)
      ? 'Computed; some rows are left out, the list beside the table says why.'
      : warned ? 'Computed, with warnings on observations that cannot be: the list beside the table says why.'
        : 'Computed: the table and the plot are below.';
  } else if (warned) {
    $('status').textContent = 'The report is below, with warnings on observations that cannot be beside the table.';
  }
}

function computeCsv(event) {
  event.preventDefault();
  computeTable($('mode').value, $('csv').value, {});
}

// A file chosen or dropped: its text goes into the text area (so it can be looked at and
// mended there), then it is computed.
async function readFile(file) {
  if (!file) return;
  try {
    $('csv').value = await file.text();
  } catch (error) {
    showBatchProblem(['cannot read ' + file.name + ': ' + error.message]);
    return;
  }
  $('status').textContent = 'Read ' + file.name + '.';
  computeTable($('mode').value, $('csv').value, {});
}

function download(name, blob) {
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The plot drawn into a canvas at 300 dots per inch, white behind it, as a PNG.
function pngOf(svg) {
  return new Promise((resolve, reject) => {
    const box = /viewBox="0 0 ([\d.]+) ([\d.]+)"/.exec(svg);
    const image = new Image();
    image.onload = () => {
      const canvas = document.createElement('canvas');
      canvas.width = Math.round(Number(box[1]) * kPngPixelsPerPoint);
      canvas.height = Math.round(Number(box[2]) * kPngPixelsPerPoint);
      const context = canvas.getContext('2d');
      context.fillStyle = '#ffffff';
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.drawImage(image, 0, 0, canvas.width, canvas.height);
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no PNG'))), 'image/png');
    };
    image.onerror = () => reject(new Error('the plot could not be drawn as an image'));
    image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
  });
}

function setUpTable(quardo) {
  buildControls(quardo.controls());
  setUpDensimeter();
  $('batch').addEventListener('submit', computeCsv);
  $('csv-file').addEventListener('change', () => readFile($('csv-file').files[0]));
  const area = $('table-input');
  area.addEventListener('dragover', (e) => {
    if ([...e.dataTransfer.types].includes('Files')) {
      e.preventDefault();
      area.classList.add('dropping');
    }
  });
  area.addEventListener('dragleave', () => area.classList.remove('dropping'));
  area.addEventListener('drop', (e) => {
    area.classList.remove('dropping');
    if (e.dataTransfer.files.length === 0) return;
    e.preventDefault();
    readFile(e.dataTransfer.files[0]);
  });
  $('download-csv').addEventListener('click', () =>
    download(`quardo-${last.code}.csv`, new Blob([last.table], { type: 'text/csv' })));
  $('download-summary').addEventListener('click', () =>
    download(`quardo-${last.code}-summary.csv`, new Blob([last.summary], { type: 'text/csv' })));
  $('download-svg').addEventListener('click', () =>
    download(`quardo-${last.code}.svg`, new Blob([last.svg], { type: 'image/svg+xml' })));
  $('download-png').addEventListener('click', () =>
    pngOf(last.svg).then((blob) => download(`quardo-${last.code}.png`, blob),
      (error) => { $('status').textContent = error.message; }));
  $('compute-table').disabled = false;
}

function showColumns() {
  const mode = window.quardo.modes().find((m) => m.code === $('mode').value);
  if (!mode) return;
  $('csv-columns').textContent = mode.observations
    .map((o) => o.name + (o.optional ? ' (optional)' : '')).join(', ');
}

window.quardoReady.then(
  (quardo) => {
    buildForm(quardo.modes());
    $('inclusion').addEventListener('submit', compute);
    $('mode').addEventListener('change', showColumns);
    showColumns();
    setUpTable(quardo);
    $('mode').disabled = false;
    $('compute').disabled = false;
    $('status').textContent = 'Ready. Choose the chemical system, type the observations and press Compute, or give a table of inclusions below.';
    document.documentElement.dataset.ready = String(performance.now());
  },
  (error) => {
    $('status').textContent = 'The calculator could not start in this browser: ' + error.message;
  });
