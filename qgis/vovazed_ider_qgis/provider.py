"""The Processing provider "vovazed" and its registration."""

import os

from qgis.core import QgsApplication, QgsProcessingProvider
from qgis.PyQt.QtGui import QIcon

PROVIDER_ID = "vovazed"
_HERE = os.path.dirname(__file__)

# The provider registered by register(): Python has to keep it, or the registry loses it.
_registered = None


class VovazedProvider(QgsProcessingProvider):
    def id(self):
        return PROVIDER_ID

    def name(self):
        return "Vovazed ider"

    def longName(self):  # noqa: N802
        return "Vovazed ider: bonitácia porastov, súčty za porasty, rastové tabuľky"

    def icon(self):
        path = os.path.join(_HERE, "icon.svg")
        return QIcon(path) if os.path.exists(path) else super().icon()

    def defaultVectorFileExtension(self, hasGeometry=True):  # noqa: N802,N803
        return "gpkg"  # also for tables: a GeoPackage holds them as well

    def loadAlgorithms(self):  # noqa: N802
        from .assess_algorithm import AssessAlgorithm
        from .series_algorithm import SeriesAlgorithm
        from .totals_algorithm import TotalsAlgorithm

        for algorithm in (AssessAlgorithm(), TotalsAlgorithm(), SeriesAlgorithm()):
            self.addAlgorithm(algorithm)


def register():
    """Registers the provider in QgsApplication.processingRegistry() (once) and returns it."""
    global _registered
    registry = QgsApplication.processingRegistry()
    if _registered is None or registry.providerById(PROVIDER_ID) is None:
        _registered = VovazedProvider()
        registry.addProvider(_registered)
    return _registered


def unregister():
    """Takes the provider out of the registry again."""
    global _registered
    if _registered is not None and QgsApplication.processingRegistry().providerById(PROVIDER_ID):
        QgsApplication.processingRegistry().removeProvider(_registered)
    _registered = None
