// The page's words come from the core (pageWords), set once at the start; say() fills a
// template's "{}" in order with the names and numbers given.
let words = {};

export function setWords(given) {
  words = given;
}

export function say(key, ...values) {
  let i = 0;
  return words[key].replace(/\{\}/g, () => String(values[i++]));
}
