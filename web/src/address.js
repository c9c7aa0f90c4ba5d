// The address after "#" carries the inputs, so that a table or a stand can be bookmarked and
// shared: "#species=Smrek&site_index=30&level=2&start_age=5&periods=35" opens that table,
// "#assess&species=Smrek&age=60&mean_height=24" that stand, and
// "#assess&table=fichte-bayern&age=60&mean_height=24" a stand on a yield table. The core checks
// the values; here the address is only split into its pairs and written back.
import { say } from './words.js';

// { view: "table" | "assess" | "coefficients" | "tables" | null, pairs: [[key, value], ...] }, or
// { error } for an address that is not validly encoded.
export function parseAddress(hash) {
  const text = hash.startsWith('#') ? hash.slice(1) : hash;
  if (text === '') return { view: null, pairs: [] };
  const pairs = [];
  for (const part of text.split('&')) {
    if (part === '') continue;
    const equals = part.indexOf('=');
    const rawKey = equals < 0 ? part : part.slice(0, equals);
    const rawValue = equals < 0 ? '' : part.slice(equals + 1);
    try {
      pairs.push([decodeURIComponent(rawKey), decodeURIComponent(rawValue.replace(/\+/g, ' '))]);
    } catch {
      return { error: say('addressNotEncoded', part.slice(0, 60)) };
    }
  }
  if (
    pairs.length === 1 &&
    (pairs[0][0] === 'coefficients' || pairs[0][0] === 'tables') &&
    pairs[0][1] === ''
  )
    return { view: pairs[0][0], pairs: [] };
  if (pairs.length > 0 && pairs[0][0] === 'assess' && pairs[0][1] === '')
    return { view: 'assess', pairs };
  if (pairs.length === 1 && pairs[0][0] === 'table' && pairs[0][1] === '')
    return { view: 'table', pairs: [] };
  return { view: 'table', pairs };
}

function encodePairs(pairs) {
  return pairs
    .map(([key, value]) => (value === null ? key : key + '=' + encodeURIComponent(value)))
    .join('&');
}

// The address of a table choice; `fields` only when not every characteristic is chosen.
export function tableAddress(choice, speciesName, fieldNames) {
  const pairs = [
    ['species', speciesName],
    ['site_index', String(choice.siteIndex)],
    ['level', String(choice.level)],
    ['start_age', String(choice.startAge)],
    ['periods', String(choice.periods)],
  ];
  if (choice.columns.length > 0)
    pairs.push(['fields', choice.columns.map((c) => fieldNames[c]).join(',')]);
  return '#' + encodePairs(pairs);
}

// The address of a stand as typed (the texts of the inputs, named as the core reads them); on a
// yield table by its name. extrapolate is a flag.
export function standAddress(stand) {
  const pairs = [['assess', null]];
  if (stand.table) pairs.push(['table', stand.table]);
  else {
    pairs.push(['species', stand.species]);
    if (stand.level !== undefined && stand.level !== '0') pairs.push(['level', stand.level]);
  }
  for (const key of ['age', 'mean_height', 'top_height', 'basal_area', 'stocking', 'share', 'area'])
    if (stand[key] !== undefined) pairs.push([key, stand[key]]);
  if (stand.extrapolate) pairs.push(['extrapolate', null]);
  return '#' + encodePairs(pairs);
}
