// A chart saved as a file: SVG drawn from the plot's own scales, ticks and data (so the
// numbers are those on screen, with the page's decimal mark), and PNG as that SVG painted
// at twice the size. The title above and the legend or the lines' end labels go with it.
import { download, fileSafe } from './download.js';

const kTitleHeight = 26;
const kLegendRow = 18;

function escape(text) {
  return String(text).replace(
    /[&<>"]/g,
    (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c],
  );
}

function colourOf(u, i) {
  const stroke = u.series[i].stroke;
  const value = typeof stroke === 'function' ? stroke(u, i) : stroke;
  return typeof value === 'string' ? value : '#000';
}

// Runs of [x, y] screen points; a missing value ends a run unless the series spans gaps.
function runs(u, i, left, top) {
  const xs = u.data[0];
  const ys = u.data[i];
  const out = [];
  let run = null;
  for (let k = 0; k < xs.length; ++k) {
    if (ys[k] === null || ys[k] === undefined) {
      if (!u.series[i].spanGaps) run = null;
      continue;
    }
    if (!run) out.push((run = []));
    run.push([left + u.valToPos(xs[k], 'x'), top + u.valToPos(ys[k], 'y')]);
  }
  return out;
}

// options: { title, legend: whether the series are listed below, endLabels: [{ series, text }]
// from the top line down }
export function chartSvg(u, options) {
  const ratio = window.devicePixelRatio || 1;
  const left = u.bbox.left / ratio;
  const top = u.bbox.top / ratio + kTitleHeight;
  const width = u.bbox.width / ratio;
  const height = u.bbox.height / ratio;
  const listed = options.legend
    ? u.series.map((s, i) => i).filter((i) => i > 0 && u.series[i].show !== false)
    : [];
  const total = { w: u.width, h: kTitleHeight + u.height + listed.length * kLegendRow + 6 };
  const parts = [
    `<svg xmlns="http://www.w3.org/2000/svg" width="${total.w}" height="${total.h}" viewBox="0 0 ${total.w} ${total.h}" font-family="sans-serif" font-size="12">`,
    `<rect width="100%" height="100%" fill="#fff"/>`,
    `<text x="4" y="17" font-size="14" font-weight="bold" fill="#1d2733">${escape(options.title)}</text>`,
  ];
  const [xAxis, yAxis] = u.axes;
  (xAxis._splits || []).forEach((value, k) => {
    const x = left + u.valToPos(value, 'x');
    if (x < left - 0.5 || x > left + width + 0.5) return;
    parts.push(
      `<line x1="${x}" y1="${top}" x2="${x}" y2="${top + height}" stroke="#ddd"/>`,
      `<text x="${x}" y="${top + height + 16}" text-anchor="middle" fill="#333">${escape(xAxis._values?.[k] ?? value)}</text>`,
    );
  });
  (yAxis._splits || []).forEach((value, k) => {
    const y = top + u.valToPos(value, 'y');
    if (y < top - 0.5 || y > top + height + 0.5) return;
    parts.push(
      `<line x1="${left}" y1="${y}" x2="${left + width}" y2="${y}" stroke="#ddd"/>`,
      `<text x="${left - 6}" y="${y + 4}" text-anchor="end" fill="#333">${escape(yAxis._values?.[k] ?? value)}</text>`,
    );
  });
  parts.push(
    `<rect x="${left}" y="${top}" width="${width}" height="${height}" fill="none" stroke="#999"/>`,
    `<text x="${left + width / 2}" y="${top + height + 36}" text-anchor="middle" fill="#1d2733">${escape(xAxis.label || '')}</text>`,
    `<text transform="translate(14 ${top + height / 2}) rotate(-90)" text-anchor="middle" fill="#1d2733">${escape(yAxis.label || '')}</text>`,
  );
  for (let i = 1; i < u.series.length; ++i) {
    const s = u.series[i];
    if (s.show === false) continue;
    const colour = colourOf(u, i);
    for (const run of runs(u, i, left, top)) {
      // A lone value is a point (the stand itself), not a line.
      if (run.length === 1) {
        parts.push(`<circle cx="${run[0][0]}" cy="${run[0][1]}" r="5" fill="${colour}"/>`);
        continue;
      }
      const dash = s.dash ? ` stroke-dasharray="${s.dash.join(' ')}"` : '';
      parts.push(
        `<polyline fill="none" stroke="${colour}" stroke-width="${s.width || 1}"${dash} points="${run.map(([x, y]) => x.toFixed(1) + ',' + y.toFixed(1)).join(' ')}"/>`,
      );
    }
  }
  // As on screen: from the first label on, one only where it clears the one before.
  let lastY = Infinity;
  for (const { series, text } of options.endLabels || []) {
    const run = runs(u, series, left, top).pop();
    if (!run) continue;
    const [x, y] = run[run.length - 1];
    if (Math.abs(lastY - y) < 12) continue;
    lastY = y;
    parts.push(
      `<text x="${x + 4}" y="${y + 4}" font-size="11" fill="#51606f">${escape(text)}</text>`,
    );
  }
  listed.forEach((i, k) => {
    const y = kTitleHeight + u.height + k * kLegendRow + 12;
    const dash = u.series[i].dash ? ` stroke-dasharray="${u.series[i].dash.join(' ')}"` : '';
    parts.push(
      `<line x1="8" y1="${y - 4}" x2="32" y2="${y - 4}" stroke="${colourOf(u, i)}" stroke-width="3"${dash}/>`,
      `<text x="40" y="${y}" fill="#1d2733">${escape(u.series[i].label)}</text>`,
    );
  });
  parts.push('</svg>');
  return { text: parts.join('\n'), width: total.w, height: total.h };
}

// The SVG painted on a canvas twice its size.
export function chartPng(u, options) {
  const svg = chartSvg(u, options);
  return new Promise((resolve, reject) => {
    const url = URL.createObjectURL(new Blob([svg.text], { type: 'image/svg+xml' }));
    const image = new Image();
    image.onload = () => {
      const canvas = document.createElement('canvas');
      canvas.width = svg.width * 2;
      canvas.height = svg.height * 2;
      const context = canvas.getContext('2d');
      context.scale(2, 2);
      context.drawImage(image, 0, 0, svg.width, svg.height);
      URL.revokeObjectURL(url);
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('PNG'))), 'image/png');
    };
    image.onerror = () => {
      URL.revokeObjectURL(url);
      reject(new Error('SVG'));
    };
    image.src = url;
  });
}

// The "PNG" and "SVG" buttons of index.html's template, after the figure's caption; each
// saves the chart as it is at the moment of the click.
export function addSaveButtons(figure, plotOf, options) {
  const template = document.getElementById('chart-save');
  if (!template) return;
  const group = template.content.firstElementChild.cloneNode(true);
  group.addEventListener('click', async (event) => {
    const button = event.target.closest('button');
    const u = plotOf();
    if (!button || !u) return;
    const name = fileSafe(options.title);
    if (button.dataset.format === 'svg')
      download(chartSvg(u, options).text, name + '.svg', 'image/svg+xml');
    else download(await chartPng(u, options), name + '.png', 'image/png');
  });
  figure.querySelector('figcaption').after(group);
}
