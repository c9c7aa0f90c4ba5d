// Offline and installable where the page is served (http, https, localhost): the service
// worker keeps the site, the manifest makes it installable. Opened from disk the page's files
// are already at hand and neither is wanted (a browser refuses both for file:).
export function keepOffline() {
  const note = document.getElementById('offline-note');
  if (location.protocol === 'file:') {
    note.hidden = false;
    return;
  }
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.append(manifest);
  // Only once the site is kept does the footer say that it works without a network.
  navigator.serviceWorker
    .register('sw.js', { updateViaCache: 'none' })
    .then(() => navigator.serviceWorker.ready)
    .then(() => {
      note.hidden = false;
    })
    .catch(() => {
      // Not kept (storage refused, private window): the page works while it is open.
    });
}
