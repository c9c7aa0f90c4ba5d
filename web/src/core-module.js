// The core's WebAssembly, compiled once: streamed from core.wasm where the page is served (begun
// by boot.js), read from its text in core-wasm.js where the page is opened from disk (a page
// from disk may load scripts but not fetch files). The page's core and every Worker's core are
// instances of the one module.
/* global vovazedCoreWasm */

function fromBase64(text) {
  const chars = atob(text);
  const bytes = new Uint8Array(chars.length);
  for (let i = 0; i < chars.length; ++i) bytes[i] = chars.charCodeAt(i);
  return bytes;
}

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = resolve;
    script.onerror = () => reject(new Error(src));
    document.head.append(script);
  });
}

export const isServed = () =>
  typeof WebAssembly === 'object' && /^https?:$/.test(location.protocol);

export function compileServed() {
  const wasm = () =>
    fetch('core.wasm').then((response) => {
      if (!response.ok) throw new Error(`core.wasm: ${response.status}`);
      return response;
    });
  // A server that does not send core.wasm as application/wasm: compiled once it is all here.
  return WebAssembly.compileStreaming(wasm()).catch(() =>
    wasm()
      .then((response) => response.arrayBuffer())
      .then((bytes) => WebAssembly.compile(bytes)),
  );
}

export function compileCore() {
  if (isServed()) return self.vovazedCoreModule || compileServed();
  return loadScript('core-wasm.js').then(() => WebAssembly.compile(fromBase64(vovazedCoreWasm)));
}

// A core of the factory (VovazedCore) on the compiled module; refused if it cannot be made.
export function newCore(factory, module) {
  let fail;
  const failed = new Promise((resolve, reject) => (fail = reject));
  const made = factory({
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(module, imports).then((instance) => done(instance, module), fail);
      return {};
    },
  });
  return Promise.race([made, failed]);
}
