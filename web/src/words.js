// The page's words come from the core (pageWords), set once at the start; say() fills a
// template's "{}" in order, and a catalogue word's "{1}", "{2}" by number, with the names and
// numbers given.
let words = {};

export function setWords(given) {
  words = given;
}

export function say(key, ...values) {
  let i = 0;
  return words[key].replace(/\{(\d?)\}/g, (_, n) => String(n ? values[n - 1] : values[i++]));
}
