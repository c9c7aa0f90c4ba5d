// The page: growth table, book, stand assessment (on the model's tables or a yield table),
// inventory file, coefficients and yield tables over the core (core.js, the C++ library built
// as WebAssembly). Every figure, text of a field, message
// and file comes from the core; this module reads the inputs, shows what the core returns and
// remembers the inputs.
import 'uplot/dist/uPlot.min.css';
import './style.css';
import { standPairs, tablePairs } from './address.js';
import { setDecimalMark, showFan, showSeriesCharts } from './charts.js';
import { BatchPanel } from './batch.js';
import { compileCore, newCore } from './core-module.js';
import { keepOffline } from './offline.js';
import { download, fileSafe } from './download.js';
import { enableAssessmentOutputs, setUpAssessmentOutputs } from './assessment-output.js';
import { say, setWords } from './words.js';
import * as storage from './storage.js';

const $ = (id) => document.getElementById(id);

const state = {
  core: null,
  catalogue: [],
  tables: [], // the installed yield tables, as `tables list` lists them
  tableGroups: [], // their names by species: { species, tables }
  ownTable: '', // the mark of the user's own tables
  refusedTables: [], // kept by the browser but refused now: { name, error }
  fields: [],
  limits: null,
  mark: 'point',
  view: 'table',
  table: { species: 1, siteIndex: 30, level: 0, startAge: 5, periods: 35, columns: [] },
  // table: a yield table's name, in place of species and level; '' for none.
  stand: {
    species: 1,
    table: '',
    level: 0,
    age: '60',
    heightKind: 'mean',
    height: '24',
    basalOn: false,
    basal: '',
    stocking: '',
    share: '',
    area: '',
    extrapolate: false,
  },
  tableAddressError: null,
  tableFormError: null, // a wrong value typed in the growth table's form
  standAddressError: null,
};

// ---- Small helpers ----

function speciesByCode(code) {
  return state.catalogue.find((s) => s.code === code) || null;
}

function show(element, visible) {
  element.hidden = !visible;
}

function setMessage(text) {
  const message = $('message');
  message.textContent = text || '';
  show(message, Boolean(text));
}

function remember() {
  storage.saveInputs({
    mark: state.mark,
    view: state.view,
    table: state.table,
    stand: state.stand,
  });
}

function fillSpecies(select, selected) {
  select.replaceChildren(
    ...state.catalogue.map((s) => {
      const option = document.createElement('option');
      option.value = String(s.code);
      option.textContent = s.computable ? s.name : say('withoutCoefficients', s.name);
      option.title = s.missing || '';
      return option;
    }),
  );
  select.value = String(selected);
  if (select.selectedIndex < 0) select.selectedIndex = 0;
}

function setLevelChoices(select, species, level) {
  const differentiated = Boolean(species && species.differentiated);
  for (const option of select.options) option.disabled = option.value !== '0' && !differentiated;
  select.value = String(differentiated ? level : 0);
}

// ---- Address ----

function updateAddress() {
  let hash = '';
  if (state.view === 'table') {
    const species = speciesByCode(state.table.species);
    hash = state.core.writeAddress(
      'table',
      tablePairs(
        state.table,
        species ? species.name : '',
        state.fields.map((f) => f.name),
      ),
    );
  } else if (state.view === 'assess') {
    const species = speciesByCode(state.stand.species);
    hash = state.core.writeAddress(
      'assess',
      standPairs({
        ...standForm(state.stand),
        species: state.stand.table ? undefined : species ? species.name : '',
        level: state.stand.table ? undefined : String(state.stand.level),
      }),
    );
  } else {
    hash = state.core.writeAddress(state.view, []);
  }
  if (location.hash !== hash) history.replaceState(null, '', hash);
}

// Takes the inputs the address carries; a wrong value is said and no table is shown.
function applyAddress() {
  const address = state.core.readAddress(location.hash);
  state.tableAddressError = null;
  state.standAddressError = null;
  if (address.error) {
    setMessage(address.error);
    state.tableAddressError = address.error;
    return;
  }
  setMessage('');
  if (address.view) state.view = address.view;
  if (address.view === 'table' && address.pairs.length > 0) {
    const result = state.core.seriesRequest(address.pairs);
    if (result.error) {
      state.tableAddressError = say('addressError', result.error);
      setMessage(state.tableAddressError);
    } else {
      state.table = result.choice;
    }
  } else if (address.view === 'assess' && address.pairs.length > 0) {
    const result = state.core.standFromAddress(address.pairs);
    if (result.error) {
      state.standAddressError = say('addressError', result.error);
      setMessage(state.standAddressError);
    } else {
      const s = result.stand;
      const top = s.top_height !== undefined;
      state.stand = {
        species: s.table ? state.stand.species : Number(s.species),
        table: s.table || '',
        level: Number(s.level || 0),
        age: s.age,
        heightKind: top ? 'top' : 'mean',
        height: top ? s.top_height : s.mean_height,
        basalOn: s.basal_area !== undefined,
        basal: s.basal_area ?? state.stand.basal,
        stocking: s.stocking ?? '',
        share: s.share ?? '',
        area: s.area ?? '',
        extrapolate: s.extrapolate,
      };
    }
  }
}

// ---- Views ----

const kViews = ['table', 'assess', 'coefficients', 'tables'];

function showView(view, focusTab = false) {
  state.view = view;
  setDecimalMark(state.mark);
  for (const name of kViews) {
    const tab = $('tab-' + name);
    const selected = name === view;
    tab.setAttribute('aria-selected', String(selected));
    tab.tabIndex = selected ? 0 : -1;
    show($('view-' + name), selected);
    if (selected && focusTab) tab.focus();
  }
  if (view === 'table') renderTable();
  if (view === 'assess') renderStand();
  if (view === 'coefficients') renderCoefficients();
  if (view === 'tables') renderTables();
}

function setUpTabs() {
  kViews.forEach((name, i) => {
    const tab = $('tab-' + name);
    tab.addEventListener('click', () => {
      setMessage('');
      showView(name);
      updateAddress();
      remember();
    });
    tab.addEventListener('keydown', (event) => {
      const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
      const to =
        event.key === 'Home'
          ? 0
          : event.key === 'End'
            ? kViews.length - 1
            : step
              ? (i + step + kViews.length) % kViews.length
              : null;
      if (to === null) return;
      event.preventDefault();
      setMessage('');
      showView(kViews[to], true);
      updateAddress();
      remember();
    });
  });
}

// ---- Growth table ----

function fillSiteIndices() {
  const species = speciesByCode(state.table.species);
  const select = $('t-site-index');
  const offered = species ? [...species.siteIndices] : [];
  // The form offers the even site indices; an address may ask for any of the range.
  const asked = state.table.siteIndex;
  if (
    species &&
    !offered.includes(asked) &&
    asked >= species.minSiteIndex &&
    asked <= species.maxSiteIndex
  ) {
    offered.push(asked);
    offered.sort((x, y) => x - y);
  }
  select.replaceChildren(
    ...offered.map((s) => {
      const option = document.createElement('option');
      option.value = String(s);
      option.textContent = say('siteIndexOption', s);
      return option;
    }),
  );
  if (!offered.includes(state.table.siteIndex)) state.table.siteIndex = offered[0];
  select.value = String(state.table.siteIndex);
}

function fillCharacteristics() {
  const list = $('t-characteristics');
  list.replaceChildren(
    ...state.fields.slice(1).map((f) => {
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.value = String(f.column);
      box.dataset.field = f.name;
      label.append(box, ' ' + f.caption);
      return label;
    }),
  );
}

// The form's choice as typed, read by the core as it reads the address; a wrong value is kept
// in tableFormError and no table is shown.
function tableFormToState() {
  const columns = [...$('t-characteristics').querySelectorAll('input:checked')].map(
    (box) => box.dataset.field,
  );
  const pairs = [
    ['species', $('t-species').value],
    ['site_index', $('t-site-index').value],
    ['level', $('t-level').value],
    ['start_age', $('t-start-age').value],
    ['periods', $('t-periods').value],
  ];
  // Every characteristic chosen is the same as none chosen: all of them.
  if (columns.length > 0 && columns.length < state.fields.length - 1)
    pairs.push(['fields', columns.join(',')]);
  const result = state.core.seriesRequest(pairs);
  state.tableFormError = result.error || null;
  if (!result.error) state.table = result.choice;
}

function stateToTableForm() {
  fillSpecies($('t-species'), state.table.species);
  state.table.species = Number($('t-species').value);
  fillSiteIndices();
  setLevelChoices($('t-level'), speciesByCode(state.table.species), state.table.level);
  state.table.level = Number($('t-level').value);
  $('t-start-age').value = String(state.table.startAge);
  $('t-periods').value = String(state.table.periods);
  state.tableFormError = null;
  const all = state.table.columns.length === 0;
  for (const box of $('t-characteristics').querySelectorAll('input'))
    box.checked = all || state.table.columns.includes(Number(box.value));
  updateCharacteristicsSummary();
}

// Counts the boxes ticked: "Žiadne" says 0 (the table then shows every one, as with all).
function updateCharacteristicsSummary() {
  const chosen = $('t-characteristics').querySelectorAll('input:checked').length;
  $('t-characteristics-summary').textContent = say(
    'characteristicsChosen',
    chosen,
    state.fields.length - 1,
  );
}

let currentTable = null; // the shown table's choice, for its downloads

function tableReason(text) {
  currentTable = null;
  ++chartRequest;
  $('t-reason').textContent = text;
  show($('t-reason-box'), Boolean(text));
  show($('t-result'), false);
  for (const id of ['t-csv', 't-print']) $(id).disabled = true;
  $('t-book').disabled = !speciesByCode(state.table.species)?.computable;
}

function renderTable() {
  const species = speciesByCode(state.table.species);
  show($('t-install'), Boolean(species && !species.computable));
  // The address's error is said once, above.
  if (state.tableAddressError) return tableReason('');
  if (!species || !species.computable)
    return tableReason(species ? say('installCoefficients', species.missing) : '');
  if (state.tableFormError) return tableReason(state.tableFormError);
  const result = state.core.seriesTable(state.table, state.mark);
  if (result.error) return tableReason(result.error);

  currentTable = { ...state.table, columns: [...state.table.columns] };
  show($('t-reason-box'), false);
  for (const id of ['t-csv', 't-print', 't-book']) $(id).disabled = false;
  $('t-heading').textContent = result.headingLine;
  $('t-print-date').textContent = dateLine(new Date());

  const table = $('t-table');
  const head = document.createElement('thead');
  const headRow = document.createElement('tr');
  for (const column of result.columns) {
    const f = state.fields[column];
    const th = document.createElement('th');
    th.scope = 'col';
    th.title = f.caption;
    th.dataset.field = f.name;
    th.append(...headerCell(f));
    headRow.append(th);
  }
  head.append(headRow);
  showLegend(result.columns);
  const body = tableBody(result.rows);
  table.replaceChildren(head, body);
  $('t-result').classList.toggle('wide', result.columns.length > 12);
  show($('t-result'), true);
  // The charts after the table has been painted; only those of the latest table.
  const drawn = ++chartRequest;
  setTimeout(() => {
    if (drawn === chartRequest)
      showSeriesCharts(
        $('t-charts'),
        result.panels,
        result.ages,
        state.fields[0].caption,
        (column, row) => result.rows[row][result.columns.indexOf(column)],
      );
  }, 0);
}

let chartRequest = 0;

// A column's head: its code, and below it, in view without hovering, its name and unit (on a
// phone the unit only, the names in the legend under the table); the printout titles it as
// the CSV does.
// A table's body: the age as each row's header, the values beside it.
function tableBody(rows) {
  const body = document.createElement('tbody');
  for (const row of rows) {
    const tr = document.createElement('tr');
    row.forEach((text, i) => {
      const cell = document.createElement(i === 0 ? 'th' : 'td');
      if (i === 0) cell.scope = 'row';
      cell.textContent = text;
      tr.append(cell);
    });
    body.append(tr);
  }
  return body;
}

function headerCell(f) {
  const part = (className, text) => {
    const span = document.createElement('span');
    span.className = className;
    span.textContent = text;
    return span;
  };
  return [
    part('th-name', f.name),
    part('th-label', f.label),
    part('th-unit', f.unit ? '[' + f.unit + ']' : ''),
    part('print-caption', f.title),
  ];
}

function showLegend(columns) {
  $('t-legend').replaceChildren(
    ...columns.slice(1).map((column) => {
      const f = state.fields[column];
      const item = document.createElement('div');
      const code = document.createElement('dt');
      code.textContent = f.name;
      const caption = document.createElement('dd');
      caption.textContent = f.caption;
      item.append(code, caption);
      return item;
    }),
  );
}

function dateLine(date) {
  return say('printDate', date.getDate(), date.getMonth() + 1, date.getFullYear());
}

function onTableInput(event) {
  state.tableAddressError = null;
  setMessage('');
  if (event && event.target === $('t-species')) {
    state.table.species = Number($('t-species').value);
    fillSiteIndices();
    setLevelChoices($('t-level'), speciesByCode(state.table.species), Number($('t-level').value));
  }
  tableFormToState();
  updateCharacteristicsSummary();
  renderTable();
  updateAddress();
  remember();
}

function setUpTable() {
  fillCharacteristics();
  const form = $('table-form');
  form.addEventListener('change', onTableInput);
  form.addEventListener('submit', (event) => event.preventDefault());
  $('t-all').addEventListener('click', () => {
    for (const box of $('t-characteristics').querySelectorAll('input')) box.checked = true;
    onTableInput();
  });
  $('t-none').addEventListener('click', () => {
    for (const box of $('t-characteristics').querySelectorAll('input')) box.checked = false;
    onTableInput();
  });
  $('t-csv').addEventListener('click', () => {
    if (!currentTable) return;
    const result = state.core.seriesCsv(currentTable, state.mark);
    if (result.error) return tableReason(result.error);
    const species = speciesByCode(currentTable.species);
    download(
      result.bytes,
      fileSafe(say('seriesFile', species.name, currentTable.siteIndex)),
      'text/csv',
    );
  });
  $('t-book').addEventListener('click', () => {
    const species = speciesByCode(state.table.species);
    const result = state.core.bookCsv(state.table, state.mark);
    if (result.error) return tableReason(result.error);
    const name =
      state.table.level > 0
        ? say('bookLevelFile', species.name, state.table.level)
        : say('bookFile', species.name);
    download(result.bytes, fileSafe(name), 'text/csv');
  });
  $('t-print').addEventListener('click', () => window.print());
  // As the window's button for installing coefficients: straight to the file choice.
  $('t-install').addEventListener('click', () => {
    showView('coefficients');
    updateAddress();
    $('c-file').click();
  });
}

// ---- Stand assessment ----

// The assessment's choice: the model's species (the value is its code), then the yield tables
// (value "table:NAME"). A species without coefficients says whether a table serves it.
const kTablePrefix = 'table:';

function fillStandChoice(select) {
  const species = document.createElement('optgroup');
  species.label = say('speciesList');
  species.append(
    ...state.catalogue.map((s) => {
      const option = document.createElement('option');
      option.value = String(s.code);
      if (s.computable) option.textContent = s.name;
      else if (s.servedBy) {
        const table = state.tables.find((t) => t.name === s.servedBy);
        option.textContent = s.name + ' (' + (table ? table.note : s.servedBy) + ')';
        option.title = say('servedByTableNamed', table ? table.note : s.servedBy);
      } else {
        option.textContent = say('withoutCoefficients', s.name);
        option.title = s.tableProblem || s.missing || '';
      }
      return option;
    }),
  );
  // The yield tables, one group per species they name.
  const groups = tablesBySpecies().map((g) => {
    const group = document.createElement('optgroup');
    group.label = g.species;
    group.append(
      ...g.tables.map((t) => {
        const option = document.createElement('option');
        option.value = kTablePrefix + t.name;
        option.textContent = t.note + (t.user ? ' – ' + state.ownTable : '');
        option.title = [t.title, t.classSystem, t.origin].filter(Boolean).join('\n');
        return option;
      }),
    );
    return group;
  });
  select.replaceChildren(species, ...groups);
}

function standChoiceValue() {
  return state.stand.table ? kTablePrefix + state.stand.table : String(state.stand.species);
}

function standFormToState() {
  const choice = $('a-species').value;
  const table = choice.startsWith(kTablePrefix) ? choice.slice(kTablePrefix.length) : '';
  state.stand = {
    species: table ? state.stand.species : Number(choice),
    table,
    level: table ? 0 : Number($('a-level').value),
    age: $('a-age').value,
    heightKind: $('a-top').checked ? 'top' : 'mean',
    height: $('a-height').value,
    basalOn: $('a-basal-check').checked,
    basal: $('a-basal').value,
    stocking: $('a-stocking-input').value,
    share: $('a-share-input').value,
    area: $('a-area-input').value,
    extrapolate: $('a-extrapolate').checked,
  };
}

// The stand as the core reads it: the texts as typed, named as an inventory file's columns;
// a measured basal area, when ticked, in place of an estimated stocking.
function standForm(s) {
  const form = {};
  if (s.table) form.table = s.table;
  else {
    form.species = String(s.species);
    if (s.level > 0) form.level = String(s.level);
  }
  form.age = s.age;
  form[s.heightKind === 'top' ? 'top_height' : 'mean_height'] = s.height;
  if (s.basalOn) form.basal_area = s.basal;
  else if (s.stocking.trim() !== '') form.stocking = s.stocking;
  if (s.share.trim() !== '') form.share = s.share;
  if (s.area.trim() !== '') form.area = s.area;
  form.extrapolate = s.extrapolate;
  return form;
}

function stateToStandForm() {
  const select = $('a-species');
  fillStandChoice(select);
  select.value = standChoiceValue();
  // A table no longer installed: the form shows what the address or the inputs asked for.
  if (select.selectedIndex < 0 && state.stand.table) {
    const option = document.createElement('option');
    option.value = kTablePrefix + state.stand.table;
    option.textContent = say('tableNotInstalled', state.stand.table);
    select.append(option);
    select.value = option.value;
  }
  if (select.selectedIndex < 0) {
    state.stand.table = '';
    select.value = String(state.stand.species);
    if (select.selectedIndex < 0) select.selectedIndex = 0;
    state.stand.species = Number(select.value);
  }
  setStandLevelChoices();
  $('a-age').value = state.stand.age;
  $('a-mean').checked = state.stand.heightKind !== 'top';
  $('a-top').checked = state.stand.heightKind === 'top';
  $('a-height').value = state.stand.height;
  $('a-basal-check').checked = state.stand.basalOn;
  $('a-basal').value = state.stand.basal;
  $('a-stocking-input').value = state.stand.stocking;
  $('a-share-input').value = state.stand.share;
  $('a-area-input').value = state.stand.area;
  $('a-extrapolate').checked = state.stand.extrapolate;
  enableStockingInputs();
  // A stand the address could not give leaves no other stand's figures in the form.
  if (state.standAddressError) for (const id of ['a-age', 'a-height', 'a-basal']) $(id).value = '';
}

// A measured basal area gives the stocking; an estimated one is typed only without it.
function enableStockingInputs() {
  $('a-basal').disabled = !state.stand.basalOn;
  $('a-stocking-input').disabled = state.stand.basalOn;
}

// A yield table has no stocking levels; its ages may run past the model's.
function setStandLevelChoices() {
  const s = state.stand;
  setLevelChoices($('a-level'), s.table ? null : speciesByCode(s.species), s.level);
  $('a-level').disabled = Boolean(s.table);
  s.level = Number($('a-level').value);
}

function renderStand() {
  const s = state.stand;
  const form = standForm(s);
  const top = state.core.topHeightOffered(form);
  $('a-top').disabled = !top;
  $('a-top').parentElement.title = top
    ? ''
    : s.table
      ? say('noTopHeightInTable')
      : say('noTopHeightInModel');
  if (!top && s.heightKind === 'top') {
    s.heightKind = 'mean';
    $('a-mean').checked = true;
  }
  if (!top && s.heightKind === 'mean' && form.top_height !== undefined) {
    form.mean_height = form.top_height;
    delete form.top_height;
  }
  const result = state.standAddressError
    ? { error: state.standAddressError }
    : state.core.assess(form, state.mark);

  const reason = $('a-reason');
  const values = $('a-values').tBodies[0];
  shownStand = result.error
    ? null
    : { input: form, name: result.table || speciesByCode(s.species)?.name || '' };
  enableAssessmentOutputs(!result.error);
  $('a-print-date').textContent = dateLine(new Date());
  if (result.error) {
    // No figure of an earlier stand may stay on screen.
    for (const id of [
      'a-site-index',
      'a-class',
      'a-stocking',
      'a-stocking-remark',
      'a-tabulated',
      'a-extrapolated',
      'a-share',
      'a-area',
      'a-class-system',
    ])
      $(id).textContent = '';
    values.replaceChildren();
    $('a-plan').replaceChildren();
    showProjection(null);
    show($('a-result'), false);
    // The address's error is said once, above.
    reason.textContent = state.standAddressError ? '' : result.error;
    show(reason, !state.standAddressError);
  } else {
    show(reason, false);
    show($('a-result'), true);
    $('a-site-index').textContent = result.siteIndex;
    $('a-class').textContent = result.siteIndexClass;
    $('a-stocking').textContent = result.stocking;
    $('a-stocking-remark').textContent = result.stockingRemark;
    $('a-share').textContent = result.share;
    $('a-area').textContent = result.area;
    // An extrapolated result says so wherever it is shown.
    $('a-extrapolated').textContent = result.extrapolated;
    show($('a-extrapolated'), Boolean(result.extrapolated));
    $('a-plan-title').textContent = result.planTitle + ':';
    $('a-plan').replaceChildren(
      ...result.plan.map((f) => {
        const row = document.createElement('div');
        const dt = document.createElement('dt');
        dt.textContent = f.label + ':';
        const dd = document.createElement('dd');
        dd.dataset.field = f.name;
        dd.textContent = f.text;
        row.append(dt, dd);
        return row;
      }),
    );
    showProjection(result.projection);
    // A result on a yield table says so, and what its classes mean.
    $('a-tabulated').textContent = result.tabulated;
    show($('a-tabulated'), Boolean(result.tabulated));
    $('a-class-system').textContent = result.classSystem || '';
    $('a-values-caption').textContent = result.table ? say('valuesOfTable') : say('valuesOfModel');
    show($('a-class-system-row'), Boolean(result.tabulated && result.classSystem));
    values.replaceChildren(
      ...result.values.map((v) => {
        const tr = document.createElement('tr');
        const th = document.createElement('th');
        th.scope = 'row';
        th.textContent = v.caption;
        const td = document.createElement('td');
        td.dataset.field = v.name;
        td.textContent = v.text;
        tr.append(th, td);
        return tr;
      }),
    );
  }
  const standPoint = result.error ? null : result.point;
  showFan(
    $('a-fan'),
    result.fan || { classes: [], standCurve: [], axis: '' },
    standPoint,
    result.error ? '' : say('standPointOnFan', result.siteIndex),
    state.fields[0].caption,
  );
}

let shownStand = null; // the stand whose result is shown, for its outputs

function onStandInput() {
  state.standAddressError = null;
  setMessage('');
  const before = standChoiceValue();
  standFormToState();
  if (standChoiceValue() !== before) setStandLevelChoices();
  state.stand.level = Number($('a-level').value);
  enableStockingInputs();
  renderStand();
  updateAddress();
  remember();
}

// The stand's own growth table, or why it has none (null: nothing to say).
function showProjection(projection) {
  show($('a-projection'), Boolean(projection && !projection.reason));
  $('a-projection-reason').textContent = projection?.reason || '';
  show($('a-projection-reason'), Boolean(projection?.reason));
  if (!projection || projection.reason) {
    $('a-projection-table').replaceChildren();
    return;
  }
  $('a-projection-title').textContent = projection.title;
  $('a-projection-heading').textContent = projection.heading
    .map((item) => item.label + ' ' + item.value)
    .join('   ');
  $('a-projection-note').textContent = projection.note;
  const head = document.createElement('thead');
  const headRow = document.createElement('tr');
  for (const f of state.fields) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.title = f.caption;
    th.dataset.field = f.name;
    th.textContent = f.name;
    headRow.append(th);
  }
  head.append(headRow);
  const body = tableBody(projection.rows);
  $('a-projection-table').replaceChildren(head, body);
}

function setUpStand() {
  const form = $('assess-form');
  $('a-projection-csv').addEventListener('click', () => {
    const result = state.core.projectionCsv(standForm(state.stand), state.mark);
    if (result.error) return setMessage(result.error);
    download(result.bytes, result.name, 'text/csv');
  });
  $('a-projection-copy').addEventListener('click', async () => {
    const result = state.core.projectionText(standForm(state.stand), state.mark);
    if (result.error) return setMessage(result.error);
    try {
      await navigator.clipboard.writeText(result.text);
      setMessage('');
    } catch (error) {
      setMessage(result.notCopied + ' ' + (error && error.message ? error.message : ''));
    }
  });
  form.addEventListener('input', onStandInput);
  form.addEventListener('change', onStandInput);
  form.addEventListener('submit', (event) => event.preventDefault());
  setStandLevelChoices();
}

// ---- Coefficients ----

function refreshCatalogue() {
  state.catalogue = state.core.catalogue(true);
  stateToTableForm();
  stateToStandForm();
}

// ---- Yield tables ----

function readTables() {
  const list = state.core.tables();
  state.tables = list.tables;
  state.tableGroups = list.groups;
  state.ownTable = list.own;
}

// The installed tables by species, the user's own first in each group.
function tablesBySpecies() {
  return state.tableGroups.map((g) => ({
    species: g.species,
    tables: g.tables.map((name) => state.tables.find((t) => t.name === name)).filter(Boolean),
  }));
}

function refreshTables() {
  readTables();
  refreshCatalogue();
  if (state.view === 'assess') renderStand();
}

function tableMessage(text, ok = false) {
  $('y-message').textContent = text;
  $('y-message').className = ok ? 'notice' : 'reason';
  show($('y-message'), Boolean(text));
}

// One body per species, headed by its name; the user's own tables marked and removable.
function renderTables() {
  const columns = $('y-list').tHead.rows[0].cells.length;
  const bodies = tablesBySpecies().map((g) => {
    const body = document.createElement('tbody');
    const headRow = document.createElement('tr');
    headRow.className = 'group';
    const head = document.createElement('th');
    head.scope = 'rowgroup';
    head.colSpan = columns;
    head.textContent = g.species;
    headRow.append(head);
    body.append(
      headRow,
      ...g.tables.map((t) => {
        const tr = document.createElement('tr');
        tr.dataset.table = t.name;
        const name = document.createElement('th');
        name.scope = 'row';
        name.textContent = t.name;
        name.title = t.title;
        const cells = [t.species || '–', t.origin || '–', t.columns.join(' '), t.classSystem].map(
          (text) => {
            const td = document.createElement('td');
            td.textContent = text;
            return td;
          },
        );
        const own = document.createElement('td');
        if (t.user) {
          const remove = document.createElement('button');
          remove.type = 'button';
          remove.textContent = say('remove');
          remove.setAttribute('aria-label', say('removeTable', t.name));
          remove.addEventListener('click', () => removeUserTable(t.name));
          own.append(state.ownTable + ' ', remove);
        }
        tr.append(name, ...cells, own);
        return tr;
      }),
    );
    return body;
  });
  for (const body of [...$('y-list').tBodies]) body.remove();
  $('y-list').append(...bodies);
  $('y-count').textContent = String(state.tables.length);
  $('y-refused').replaceChildren(
    ...state.refusedTables.map((r) => {
      const item = document.createElement('li');
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = say('remove');
      remove.setAttribute('aria-label', say('removeStoredTable', r.name));
      remove.addEventListener('click', () => removeUserTable(r.name));
      item.append(r.error + ' ', remove);
      return item;
    }),
  );
  show($('y-refused'), state.refusedTables.length > 0);
}

async function addTableFile(file) {
  const bytes = new Uint8Array(await file.slice(0, state.limits.maxTableBytes + 1).arrayBuffer());
  let result = state.core.installTable(bytes, file.name, false);
  if (result.replace && window.confirm(result.question))
    result = state.core.installTable(bytes, file.name, true);
  if (result.error) {
    tableMessage(result.error);
    return;
  }
  refreshTables();
  renderTables();
  const name = result.name;
  try {
    await storage.saveTable({ name, bytes, file: file.name });
    const added = state.tables.find((t) => t.name === name);
    tableMessage(say('tableAdded', name, added ? added.note : name), true);
  } catch (error) {
    tableMessage(say('tableNotKept', name, error.message));
  }
}

async function removeUserTable(name) {
  try {
    await storage.removeTable(name);
  } catch {
    // Not stored: only in this visit.
  }
  state.core.removeTable(name);
  state.refusedTables = state.refusedTables.filter((r) => r.name !== name);
  refreshTables();
  renderTables();
  tableMessage(say('tableRemoved', name), true);
}

function setUpTables() {
  $('y-file').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (file) await addTableFile(file);
  });
}

// The tables the browser keeps, installed into the core again; a refused one is said and
// stays stored until removed.
// Whether any was installed.
async function useStoredTables() {
  let stored = [];
  try {
    stored = await storage.loadTables();
  } catch {
    return false; // no storage: only the shipped tables
  }
  for (const record of stored) {
    const result = state.core.useStoredTable(record.name, record.bytes);
    if (result.error) state.refusedTables.push({ name: record.name, error: result.error });
  }
  return stored.length > 0;
}

function renderCoefficients() {
  const body = $('c-species').tBodies[0];
  body.replaceChildren(
    ...state.catalogue.map((s) => {
      const tr = document.createElement('tr');
      const name = document.createElement('th');
      name.scope = 'row';
      name.textContent = s.name;
      const code = document.createElement('td');
      code.textContent = String(s.code);
      const ok = document.createElement('td');
      ok.dataset.computable = String(s.computable);
      ok.textContent = say(s.computable ? 'yes' : 'no');
      ok.title = s.missing || '';
      tr.append(name, code, ok);
      return tr;
    }),
  );
}

function coefficientMessage(text, ok = false) {
  $('c-message').textContent = text;
  $('c-message').className = ok ? 'notice' : 'reason';
  show($('c-message'), Boolean(text));
}

async function installCoefficientFile(file) {
  const limit = state.limits.maxCoefficientBytes;
  const bytes = new Uint8Array(await file.slice(0, limit + 1).arrayBuffer());
  const result = state.core.installCoefficients(bytes, file.name);
  if (result.error) {
    coefficientMessage(result.error);
    return;
  }
  refreshCatalogue();
  renderCoefficients();
  try {
    const stored = await storage.loadCoefficients().catch(() => null);
    const files = stored && Array.isArray(stored.files) ? stored.files : [];
    await storage.saveCoefficients({ text: result.text, files: [...files, file.name] });
    coefficientMessage(say('coefficientsInstalled', file.name), true);
  } catch (error) {
    coefficientMessage(say('coefficientsNotKept', file.name, error.message));
  }
}

function setUpCoefficients() {
  $('c-file').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (file) await installCoefficientFile(file);
  });
  $('c-remove').addEventListener('click', async () => {
    try {
      await storage.removeCoefficients();
    } catch {
      // Nothing stored.
    }
    state.core.resetCoefficients();
    refreshCatalogue();
    renderCoefficients();
    coefficientMessage(say('coefficientsRemoved'), true);
  });
}

// Whether any were installed (or refused: said).
async function useStoredCoefficients() {
  let stored = null;
  try {
    stored = await storage.loadCoefficients();
  } catch {
    return false; // no storage: only the built-in coefficients
  }
  if (!stored) return false;
  const result = state.core.useStoredCoefficients(stored.text);
  if (result.error) coefficientMessage(result.error);
  return true;
}

// The coefficients and tables the browser keeps, read after the first view is drawn (the
// browser's storage may take longer than the core); the view is drawn again only if they
// change what it may show, the address read again as a table it names may be among them.
// tablesRead: whether the shipped tables were read before the first view.
async function useStored(tablesRead) {
  const [coefficients, tables] = await Promise.all([useStoredCoefficients(), useStoredTables()]);
  if (!coefficients && !tables) {
    if (tablesRead) return;
    // The shipped tables, not read before the first growth table: only the assessment's
    // choice (and the tables' view, drawn when shown) lists them.
    readTables();
    state.catalogue = state.core.catalogue(true);
    stateToStandForm();
    return;
  }
  readTables();
  state.catalogue = state.core.catalogue(true);
  applyAddress();
  stateToTableForm();
  stateToStandForm();
  showView(state.view);
  if (!state.tableAddressError && !state.standAddressError) updateAddress();
}

// ---- Start ----

function defaultMark() {
  try {
    return new Intl.NumberFormat(navigator.language).format(1.5).includes(',') ? 'comma' : 'point';
  } catch {
    return 'point';
  }
}

function restoreInputs() {
  const saved = storage.loadInputs();
  state.mark = saved.mark === 'comma' || saved.mark === 'point' ? saved.mark : defaultMark();
  if (kViews.includes(saved.view)) state.view = saved.view;
  if (saved.table && typeof saved.table === 'object') {
    const t = saved.table;
    const ok = (v) => Number.isInteger(v);
    if (
      [t.species, t.siteIndex, t.level, t.startAge, t.periods].every(ok) &&
      Array.isArray(t.columns) &&
      t.columns.every(ok)
    )
      state.table = {
        species: t.species,
        siteIndex: t.siteIndex,
        level: t.level,
        startAge: t.startAge,
        periods: t.periods,
        columns: t.columns,
      };
  }
  if (saved.stand && typeof saved.stand === 'object') {
    const s = saved.stand;
    if (Number.isInteger(s.species) && Number.isInteger(s.level))
      state.stand = {
        species: s.species,
        table: typeof s.table === 'string' ? s.table : '',
        level: s.level,
        age: String(s.age ?? ''),
        heightKind: s.heightKind === 'top' ? 'top' : 'mean',
        height: String(s.height ?? ''),
        basalOn: Boolean(s.basalOn),
        basal: String(s.basal ?? ''),
        stocking: String(s.stocking ?? ''),
        share: String(s.share ?? ''),
        area: String(s.area ?? ''),
        extrapolate: Boolean(s.extrapolate),
      };
  }
}

// The assessment's words and the names of the stocking variants, as every front end has them.
function showLabels(labels) {
  for (const element of document.querySelectorAll('[data-label]')) {
    const unit = element.dataset.unit;
    element.textContent =
      labels[element.dataset.label] +
      (unit ? ' [' + unit + ']' : '') +
      (element.dataset.bare === undefined ? ':' : '');
  }
  for (const select of [$('t-level'), $('a-level')])
    for (const option of select.options)
      option.textContent = labels.tablesText[Number(option.value)];
}

async function start() {
  if (typeof vovazedCoreSource !== 'function' || typeof WebAssembly !== 'object')
    throw new Error('WebAssembly');
  state.module = await coreModule;
  state.core = await newCore(vovazedCoreSource(), state.module);
  setWords(state.core.pageWords());
  for (const element of document.querySelectorAll('[data-word]'))
    element.textContent = say(element.dataset.word);
  state.fields = state.core.fields();
  state.limits = state.core.limits();
  // The shipped tables are read after the first view where it is a growth table of the model
  // (reading them all takes longer than the rest of the start).
  state.catalogue = state.core.catalogue(false);
  showLabels(state.core.assessmentLabels());

  restoreInputs();
  applyAddress();
  const species = speciesByCode(state.table.species);
  const tablesFirst = state.view !== 'table' || !species || !species.computable;
  if (tablesFirst) {
    readTables();
    state.catalogue = state.core.catalogue(true);
    applyAddress();
  }
  $('decimal-comma').checked = state.mark === 'comma';
  setUpTabs();
  setUpTable();
  setUpStand();
  setUpCoefficients();
  setUpTables();
  new BatchPanel(state.core, state.module, download, () => state.stand.extrapolate);
  setUpAssessmentOutputs(
    state.core,
    () => shownStand,
    () => state.mark,
    setMessage,
  );
  stateToTableForm();
  stateToStandForm();
  $('decimal-comma').addEventListener('change', () => {
    state.mark = $('decimal-comma').checked ? 'comma' : 'point';
    showView(state.view);
    remember();
  });
  window.addEventListener('hashchange', () => {
    applyAddress();
    stateToTableForm();
    stateToStandForm();
    showView(state.view);
  });
  show($('loading'), false);
  showView(state.view);
  if (!state.tableAddressError && !state.standAddressError) updateAddress();
  performance.mark('vovazed-ready'); // the first view shown (web/bench/figures.mjs reads it)
  await useStored(tablesFirst);
  remember();
  document.documentElement.dataset.ready = 'true'; // and what the browser kept applied
  keepOffline();
}

// Compiled while the page sets up (streamed where it is served).
const coreModule = typeof WebAssembly === 'object' ? compileCore() : null;
start().catch((error) => {
  show($('loading'), false);
  // Said without the core, which may be what failed: the words are in the page.
  setMessage(
    $('loading').dataset.failed + ' ' + (error && error.message ? error.message : String(error)),
  );
});
