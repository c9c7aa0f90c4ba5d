// Read before the rest of the page: where the page is served, the core's WebAssembly is
// fetched and compiled while it arrives and while the page and its scripts are still being
// read (core-module.js takes the module from here).
(function () {
  if (typeof WebAssembly !== 'object' || !/^https?:$/.test(location.protocol)) return;
  const wasm = () =>
    fetch('core.wasm').then((response) => {
      if (!response.ok) throw new Error(`core.wasm: ${response.status}`);
      return response;
    });
  // A server that does not send core.wasm as application/wasm: compiled once it is all here.
  const module = WebAssembly.compileStreaming(wasm()).catch(() =>
    wasm()
      .then((response) => response.arrayBuffer())
      .then((bytes) => WebAssembly.compile(bytes)),
  );
  module.catch(() => {}); // said by the page, which waits for it
  self.vovazedCoreModule = module;
})();
