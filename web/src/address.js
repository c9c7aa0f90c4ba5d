// The address after "#" carries the inputs, so that a table or a stand can be bookmarked and
// shared: "#species=Smrek&site_index=30&level=2&start_age=5&periods=35" opens that table,
// "#assess&species=Smrek&age=60&mean_height=24" that stand, and
// "#assess&table=fichte-bayern&age=60&mean_height=24" a stand on a yield table. The core writes
// and reads the address (writeAddress, readAddress) and checks its values; here the inputs are
// only named as the core reads them.

// The values of a table choice; `fields` only when not every characteristic is chosen.
export function tablePairs(choice, speciesName, fieldNames) {
  const pairs = [
    ['species', speciesName],
    ['site_index', String(choice.siteIndex)],
    ['level', String(choice.level)],
    ['start_age', String(choice.startAge)],
    ['periods', String(choice.periods)],
  ];
  if (choice.columns.length > 0)
    pairs.push(['fields', choice.columns.map((c) => fieldNames[c]).join(',')]);
  return pairs;
}

// The values of a stand as typed (the texts of the inputs, named as the core reads them); on
// a yield table by its name. extrapolate is a flag (its text null).
export function standPairs(stand) {
  const pairs = [];
  if (stand.table) pairs.push(['table', stand.table]);
  else {
    pairs.push(['species', stand.species]);
    if (stand.level !== undefined && stand.level !== '0') pairs.push(['level', stand.level]);
  }
  for (const key of ['age', 'mean_height', 'top_height', 'basal_area', 'stocking', 'share', 'area'])
    if (stand[key] !== undefined) pairs.push([key, stand[key]]);
  if (stand.extrapolate) pairs.push(['extrapolate', null]);
  return pairs;
}
