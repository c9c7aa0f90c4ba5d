// The assessment's outputs: copied to the clipboard (tab-separated, for a spreadsheet),
// downloaded as CSV and printed. The rows are the core's (assessCsv); this module only
// hands them over.
import { download, fileSafe } from './download.js';
import { say } from './words.js';

const $ = (id) => document.getElementById(id);

async function toClipboard(text) {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // No clipboard API here (or it was refused): the older way through a selection.
    const area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.append(area);
    area.select();
    const copied = document.execCommand('copy');
    area.remove();
    if (!copied) throw new Error('clipboard');
  }
}

// standOf(): the stand shown ({ input, name } or null while no result is shown);
// markOf(): the page's decimal mark.
export function setUpAssessmentOutputs(core, standOf, markOf, onError) {
  $('a-csv').addEventListener('click', () => {
    const stand = standOf();
    if (!stand) return;
    const result = core.assessCsv(stand.input, markOf(), false);
    if (result.error) return onError(result.error);
    download(result.bytes, fileSafe(say('resultFile', stand.name)), 'text/csv');
  });
  $('a-copy').addEventListener('click', async () => {
    const stand = standOf();
    if (!stand) return;
    const result = core.assessCsv(stand.input, markOf(), true);
    if (result.error) return onError(result.error);
    await toClipboard(result.text);
    $('a-copied').hidden = false;
    setTimeout(() => ($('a-copied').hidden = true), 4000);
  });
  $('a-print').addEventListener('click', () => window.print());
}

// The outputs offered only while a result is shown.
export function enableAssessmentOutputs(enabled) {
  for (const id of ['a-copy', 'a-csv', 'a-print']) $(id).disabled = !enabled;
}
