// The inventory file's worker (in work).
self.onmessage = () => {};
