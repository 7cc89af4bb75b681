// The page: a form for the observations of one inclusion, and its report. It calls the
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
};
// The phase of a pure-water or pure-CO2 inclusion chooses the isochores of a table; the report
// this page shows is the same either way, so the form does not ask for it.
const kModeObservations = {
  h2o: { phase: { omitted: true } },
  co2: { phase: { omitted: true } },
  chm: { TH: { text: 'CO2 homogenization temperature TH, °C', number: true } },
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
  problem.textContent = input
    ? describe(code, error.column).text + ': ' + error.reason
    : (error.reason || error.message);
  problem.hidden = false;
  $('result').hidden = true;
  if (input) {
    input.setAttribute('aria-invalid', 'true');
    input.dataset.describedby = input.getAttribute('aria-describedby') || '';
    input.setAttribute('aria-describedby', (input.dataset.describedby + ' problem').trim());
    input.focus();
  }
}

function compute(event) {
  event.preventDefault();
  clearProblem();
  const code = $('mode').value;
  const observations = {};
  for (const input of $('mode-' + code).querySelectorAll('input, select')) {
    observations[input.name] = input.value;
  }
  try {
    $('report').textContent = window.quardo.report(code, observations);
    $('result').hidden = false;
    $('status').textContent = 'The report is below.';
  } catch (error) {
    $('status').textContent = 'Not computed: the form says why.';
    showProblem(code, error);
  }
}

window.quardoReady.then(
  (quardo) => {
    buildForm(quardo.modes());
    $('inclusion').addEventListener('submit', compute);
    $('mode').disabled = false;
    $('compute').disabled = false;
    $('status').textContent = 'Ready. Choose the chemical system, type the observations and press Compute.';
    document.documentElement.dataset.ready = String(performance.now());
  },
  (error) => {
    $('status').textContent = 'The calculator could not start in this browser: ' + error.message;
  });
