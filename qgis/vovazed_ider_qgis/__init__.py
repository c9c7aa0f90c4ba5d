"""The QGIS plugin of Vovazed ider: a Processing provider over the Python module vovazed_ider."""


def classFactory(iface):  # noqa: N802 (the name QGIS calls)
    from .plugin import VovazedPlugin

    return VovazedPlugin(iface)
