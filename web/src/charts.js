// The charts: the growth chart's panels (one per unit, as the core groups the characteristics)
// and the site-index fan of the assessment. The core gives the curves as segments of
// [age, value] points; a gap between segments stays a gap.
import uPlot from 'uplot';
import { addSaveButtons } from './chart-export.js';
import { say } from './words.js';

const kColours = [
  '#1b6ca8',
  '#c0392b',
  '#2e8b57',
  '#8e44ad',
  '#d35400',
  '#16a085',
  '#7f8c8d',
  '#b8860b',
];

// Values at the given ages, null where no segment has a point.
function aligned(ages, segments) {
  const byAge = new Map();
  for (const segment of segments) for (const [age, value] of segment) byAge.set(age, value);
  return ages.map((age) => (byAge.has(age) ? byAge.get(age) : null));
}

function chartWidth(container) {
  return Math.max(240, Math.floor(container.clientWidth || 600));
}

// Charts resize with their containers.
const observed = new Map();
const resizer =
  typeof ResizeObserver === 'undefined'
    ? null
    : new ResizeObserver((entries) => {
        for (const entry of entries) {
          const plot = observed.get(entry.target);
          if (plot) plot.setSize({ width: chartWidth(entry.target), height: plot.height });
        }
      });

// Printed, a chart takes the paper's width (A4 less its margins) and a lower height, so that
// an assessment fits one page; back on screen, its own size again.
const kPrint = { width: 680, height: 250 };
const screenHeights = new WeakMap();

function fitForPrint(printing) {
  for (const [container, plot] of observed) {
    if (!screenHeights.has(plot)) screenHeights.set(plot, plot.height);
    plot.setSize(
      printing
        ? { width: Math.min(kPrint.width, chartWidth(container)), height: kPrint.height }
        : { width: chartWidth(container), height: screenHeights.get(plot) },
    );
  }
}

if (typeof window === 'object' && window.matchMedia) {
  window.matchMedia('print').addEventListener('change', (event) => fitForPrint(event.matches));
  window.addEventListener('beforeprint', () => fitForPrint(true));
  window.addEventListener('afterprint', () => fitForPrint(false));
}

function track(container, plot) {
  observed.set(container, plot);
  if (resizer) resizer.observe(container);
}

function untrack(container) {
  const plot = observed.get(container);
  if (plot) plot.destroy();
  observed.delete(container);
  if (resizer) resizer.unobserve(container);
}

// Tick labels without grouping, with the page's decimal mark.
let decimalMark = '.';
export function setDecimalMark(mark) {
  decimalMark = mark === 'comma' ? ',' : '.';
}

function ticks(u, values) {
  return values.map((v) =>
    v === null ? '' : String(+v.toPrecision(12)).replace('.', decimalMark),
  );
}

// A colour of the page's style sheet (light or dark), for what the canvas draws.
function colour(name, fallback) {
  const value = getComputedStyle(document.documentElement).getPropertyValue(name).trim();
  return value || fallback;
}

function axes(xLabel, yLabel) {
  const grid = { stroke: colour('--chart-grid', '#ddd'), width: 1 };
  const stroke = colour('--chart-axis', '#333');
  return [
    { label: xLabel, grid, stroke, values: ticks },
    { label: yLabel, grid, stroke, size: 60, values: ticks },
  ];
}

let seriesText = () => ''; // the shown table's text of a column at a row

// The growth chart: a figure per panel under `host`; ages are those of the table's rows.
// Pointed at (mouse or tap), the legend shows the values at that age as the table writes
// them: cellText(column, row).
export function showSeriesCharts(host, panels, ages, ageCaption, cellText) {
  seriesText = cellText;
  // The same panels and lines as shown: their data updated in place, nothing rebuilt.
  const shape = JSON.stringify([
    ageCaption,
    panels.map((p) => [p.title, p.axis, p.lines.map((l) => [l.column, l.label])]),
  ]);
  const shown = [...host.querySelectorAll('.chart')].map((c) => observed.get(c));
  if (host.dataset.shape === shape && shown.length === panels.length && shown.every(Boolean)) {
    panels.forEach((panel, i) =>
      shown[i].setData([ages, ...panel.lines.map((line) => aligned(ages, line.segments))]),
    );
    return;
  }
  for (const container of host.querySelectorAll('.chart')) untrack(container);
  host.replaceChildren();
  host.dataset.shape = shape;
  for (const panel of panels) {
    const figure = document.createElement('figure');
    figure.className = 'panel';
    const caption = document.createElement('figcaption');
    caption.textContent = panel.title;
    const container = document.createElement('div');
    container.className = 'chart';
    container.setAttribute('role', 'img');
    container.setAttribute(
      'aria-label',
      say('chartByAge', panel.title, panel.lines.map((line) => line.label).join(', ')),
    );
    figure.append(caption, container);
    host.append(figure);
    const data = [ages, ...panel.lines.map((line) => aligned(ages, line.segments))];
    const series = [
      { label: ageCaption, value: (u, v, s, row) => (row === null ? '' : seriesText(0, row)) },
      ...panel.lines.map((line, i) => ({
        label: line.label,
        value: (u, v, s, row) => (row === null ? '' : seriesText(line.column, row)),
        stroke: kColours[i % kColours.length],
        width: 2,
        spanGaps: false,
        points: { show: false },
      })),
    ];
    const plot = new uPlot(
      {
        width: chartWidth(container),
        height: 260,
        series,
        axes: axes(ageCaption, panel.axis),
        scales: { x: { time: false } },
        legend: { show: true, live: true },
        cursor: { drag: { x: false, y: false } },
      },
      data,
      container,
    );
    track(container, plot);
    addSaveButtons(figure, () => observed.get(container), { title: panel.title, legend: true });
  }
}

// The fan: every class's height curve, labelled at its right end where labels do not overlap,
// the stand's own curve dashed and the stand itself as a point.
export function showFan(container, fan, stand, standLabel, ageCaption) {
  untrack(container);
  container.replaceChildren();
  const ageSet = new Set();
  for (const c of fan.classes)
    for (const segment of c.segments) for (const [age] of segment) ageSet.add(age);
  for (const segment of fan.standCurve) for (const [age] of segment) ageSet.add(age);
  if (stand) ageSet.add(stand.age);
  const ages = [...ageSet].sort((a, b) => a - b);
  if (ages.length === 0) return;

  const data = [ages];
  const series = [{ label: ageCaption }];
  for (const c of fan.classes) {
    data.push(aligned(ages, c.segments));
    series.push({
      label: say('siteIndexOption', c.siteIndex),
      stroke: colour('--chart-class', '#7a8ca1'),
      width: 1,
      spanGaps: true,
      points: { show: false },
    });
  }
  if (fan.standCurve.length > 0) {
    data.push(aligned(ages, fan.standCurve));
    series.push({
      label: standLabel,
      stroke: '#c0392b',
      width: 2,
      dash: [8, 5],
      spanGaps: true,
      points: { show: false },
    });
  }
  if (stand) {
    data.push(ages.map((age) => (age === stand.age ? stand.height : null)));
    series.push({
      label: 'porast',
      stroke: '#c0392b',
      fill: '#c0392b',
      width: 0,
      paths: () => null,
      points: { show: true, size: 10, fill: '#c0392b', stroke: '#c0392b' },
    });
  }
  const classCount = fan.classes.length;
  const labelClasses = (u) => {
    const ctx = u.ctx;
    ctx.save();
    ctx.font = `${Math.round(11 * devicePixelRatio)}px sans-serif`;
    ctx.fillStyle = colour('--chart-label', '#51606f');
    ctx.textBaseline = 'middle';
    const height = 12 * devicePixelRatio;
    let lastY = Infinity;
    // From the highest class down, a label only where it clears the one above.
    for (let s = classCount; s >= 1; --s) {
      const values = u.data[s];
      let i = values.length - 1;
      while (i >= 0 && values[i] === null) --i;
      if (i < 0) continue;
      const x = u.valToPos(u.data[0][i], 'x', true);
      const y = u.valToPos(values[i], 'y', true);
      if (Math.abs(lastY - y) < height) continue;
      ctx.fillText(String(fan.classes[s - 1].siteIndex), x + 4 * devicePixelRatio, y);
      lastY = y;
    }
    ctx.restore();
  };
  const plot = new uPlot(
    {
      width: chartWidth(container),
      height: 320,
      series,
      axes: axes(ageCaption, fan.axis),
      scales: { x: { time: false, range: (u, min, max) => [min, max + 12] } },
      legend: { show: false },
      cursor: { drag: { x: false, y: false } },
      hooks: { draw: [labelClasses], setCursor: [(u) => showReading(u, container, ageCaption)] },
    },
    data,
    container,
  );
  track(container, plot);
  const figure = container.closest('figure');
  if (figure && !figure.querySelector('.chart-save')) {
    // The fan's save buttons are made once; they save whichever fan is shown.
    addSaveButtons(figure, () => observed.get(container), {
      get title() {
        return figure.querySelector('figcaption').textContent;
      },
      legend: false,
      get endLabels() {
        return fanLabels;
      },
    });
  }
  fanLabels = fan.classes.map((c, i) => ({ series: i + 1, text: String(c.siteIndex) })).reverse();
}

let fanLabels = [];

// The fan pointed at (mouse or tap): the age and the curve nearest the pointer, with its
// height, under the chart.
function showReading(u, container, ageCaption) {
  let reading = container.parentElement.querySelector('.reading');
  if (!reading) {
    reading = document.createElement('p');
    reading.className = 'reading';
    container.after(reading);
  }
  const row = u.cursor.idx;
  if (row === null || row === undefined || u.cursor.top < 0) {
    reading.textContent = '\u00a0';
    return;
  }
  const pointer = u.posToVal(u.cursor.top, 'y');
  let nearest = null;
  for (let i = 1; i < u.series.length; ++i) {
    const value = u.data[i][row];
    if (value === null || value === undefined) continue;
    if (nearest === null || Math.abs(value - pointer) < Math.abs(u.data[nearest][row] - pointer))
      nearest = i;
  }
  const text = (v) => String(+v.toFixed(1)).replace('.', decimalMark);
  reading.textContent =
    ageCaption +
    ': ' +
    text(u.data[0][row]) +
    (nearest === null ? '' : ' · ' + u.series[nearest].label + ': ' + text(u.data[nearest][row]));
}
