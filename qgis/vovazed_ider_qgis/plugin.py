"""The plugin object QGIS loads: it only registers the Processing provider."""

from qgis.core import Qgis, QgsMessageLog

MISSING_MODULE = ("Vovazed ider: chýba modul Pythonu vovazed_ider ({error}); nainštalujte ho "
                  "s programom (cmake --install) pre python3, ktorý používa QGIS.")


class VovazedPlugin:
    def __init__(self, iface):
        self.iface = iface
        self.provider = None

    def initProcessing(self):  # noqa: N802 (the name QGIS calls)
        try:
            import vovazed_ider  # noqa: F401 (every figure comes from it)
        except ImportError as e:
            message = MISSING_MODULE.format(error=e)
            QgsMessageLog.logMessage(message, "Vovazed ider", Qgis.Critical)
            if self.iface is not None:
                self.iface.messageBar().pushCritical("Vovazed ider", message)
            return
        from . import provider

        self.provider = provider.register()

    def initGui(self):  # noqa: N802
        self.initProcessing()

    def unload(self):
        if self.provider is not None:
            from . import provider

            provider.unregister()
        self.provider = None
