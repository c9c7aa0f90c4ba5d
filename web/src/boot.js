// Read before the rest of the page: where the page is served, the core's WebAssembly is
// fetched and compiled while it arrives and while the page and its scripts are still being
// read (core-module.js takes the module from here, or starts it if this came late).
import { compileServed, isServed } from './core-module.js';

if (isServed() && !self.vovazedCoreModule) {
  self.vovazedCoreModule = compileServed();
  self.vovazedCoreModule.catch(() => {}); // said by the page, which waits for it
}
