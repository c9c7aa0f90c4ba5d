// The charts: the growth chart's panels (one per unit, as the core groups the characteristics)
// and the site-index fan of the assessment. The core gives the curves as segments of
// [age, value] points; a gap between segments stays a gap.
import uPlot from 'uplot';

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

function axes(xLabel, yLabel) {
  const grid = { stroke: '#ddd', width: 1 };
  return [
    { label: xLabel, grid, stroke: '#333', values: ticks },
    { label: yLabel, grid, stroke: '#333', size: 60, values: ticks },
  ];
}

// The growth chart: a figure per panel under `host`; ages are those of the table's rows.
export function showSeriesCharts(host, panels, ages, ageCaption) {
  for (const container of host.querySelectorAll('.chart')) untrack(container);
  host.replaceChildren();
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
      panel.title + ': ' + panel.lines.map((line) => line.label).join(', ') + ' podľa veku',
    );
    figure.append(caption, container);
    host.append(figure);
    const data = [ages, ...panel.lines.map((line) => aligned(ages, line.segments))];
    const series = [
      { label: ageCaption },
      ...panel.lines.map((line, i) => ({
        label: line.label,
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
        legend: { show: true, live: false },
        cursor: { drag: { x: false, y: false } },
      },
      data,
      container,
    );
    track(container, plot);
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
      label: 'Bonita ' + c.siteIndex,
      stroke: '#8a9bb0',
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
    ctx.fillStyle = '#51606f';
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
      hooks: { draw: [labelClasses] },
    },
    data,
    container,
  );
  track(container, plot);
}
