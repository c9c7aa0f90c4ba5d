"""QGIS without a display, for the plugin's tests and scripts: a scratch profile, Processing
and the provider registered, and an exit that skips QGIS's own teardown."""

import os
import sys
import tempfile


def scratch_home(prefix):
    """HOME and the XDG folders in a new temporary folder, before QGIS starts: QGIS writes a
    profile, and neither it nor the module may read or write the user's folders."""
    folder = tempfile.mkdtemp(prefix=prefix)
    os.environ.update(HOME=folder, XDG_DATA_HOME=os.path.join(folder, "data"),
                      XDG_CONFIG_HOME=os.path.join(folder, "config"),
                      XDG_CACHE_HOME=os.path.join(folder, "cache"),
                      XDG_RUNTIME_DIR=os.path.join(folder, "runtime"),
                      XDG_DATA_DIRS=os.path.join(folder, "none"))
    os.makedirs(os.environ["XDG_RUNTIME_DIR"], mode=0o700)
    os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
    return folder


def start():
    """QGIS without its GUI, Processing (the plugin QGIS ships) and the provider "vovazed";
    returns (application, provider): both must be kept, or Python collects them."""
    from qgis.core import QgsApplication

    app = QgsApplication([], False)
    app.initQgis()
    sys.path.append(os.path.join(QgsApplication.pkgDataPath(), "python", "plugins"))
    from processing.core.Processing import Processing

    Processing.initialize()
    from vovazed_ider_qgis import provider

    return app, provider.register()


def end(status):
    """Ends the process with its output flushed: QGIS's teardown at interpreter exit can
    crash."""
    sys.stdout.flush()
    sys.stderr.flush()
    os._exit(status)
