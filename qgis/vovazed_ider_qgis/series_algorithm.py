"""vovazed:series, "Rastová tabuľka": the growth series of one species and site index as a
table, as the program and `vovazed-ider-cli --species ... --site-index ...` compute it."""

import vovazed_ider as vi
from qgis.core import (
    QgsProcessing,
    QgsProcessingException,
    QgsProcessingParameterEnum,
    QgsProcessingParameterFeatureSink,
    QgsProcessingParameterNumber,
)

from .base import Algorithm
from .texts import text

HELP = (
    '<p>Rastová tabuľka rovnovekého porastu jednej dreviny pri jednej bonite a zásobovej '
    'úrovni: riadok za každých päť rokov od počiatočného veku, 23 charakteristík celého, '
    'hlavného a podružného porastu, tak ako ich počíta program. Pole bez hodnoty modelu je '
    'prázdne (NULL). Drevina bez nainštalovaných koeficientov sa nevypočíta.</p>')

LEVELS = ["nediferencované tabuľky", "1", "2", "3"]


class SeriesAlgorithm(Algorithm):
    NAME, DISPLAY_NAME, HELP = "series", "Rastová tabuľka", HELP

    def initAlgorithm(self, config=None):  # noqa: N802
        self.species = vi.species()
        labels = {c["name"]: c["label"] for c in vi.inventory_columns()}
        names = [f"{s['name']} ({s['code']})" + ("" if s["computable"] else
                                                  " – bez koeficientov") for s in self.species]
        self.addParameter(QgsProcessingParameterEnum(
            "SPECIES", labels["species"], options=names, defaultValue=0))
        self.addParameter(QgsProcessingParameterNumber(
            "SITE_INDEX", "Bonita", QgsProcessingParameterNumber.Integer, defaultValue=30))
        self.addParameter(QgsProcessingParameterEnum(
            "LEVEL", labels["level"], options=LEVELS, defaultValue=0))
        self.addParameter(QgsProcessingParameterNumber(
            "START_AGE", "Počiatočný vek [roky]", QgsProcessingParameterNumber.Integer,
            defaultValue=5, minValue=5, maxValue=100))
        self.addParameter(QgsProcessingParameterNumber(
            "PERIODS", "Počet päťročných období", QgsProcessingParameterNumber.Integer,
            defaultValue=35, minValue=1, maxValue=35))
        self.addParameter(QgsProcessingParameterFeatureSink(
            "OUTPUT", "Rastová tabuľka", QgsProcessing.TypeVector))

    def processAlgorithm(self, parameters, context, feedback):  # noqa: N802
        species = self.species[self.parameterAsEnum(parameters, "SPECIES", context)]
        level = self.parameterAsEnum(parameters, "LEVEL", context)
        try:
            series = vi.series(species["code"],
                               self.parameterAsInt(parameters, "SITE_INDEX", context),
                               level=level or None,
                               start_age=self.parameterAsInt(parameters, "START_AGE", context),
                               periods=self.parameterAsInt(parameters, "PERIODS", context))
        except (ValueError, TypeError, LookupError) as e:
            raise QgsProcessingException(text("sk", "series_failed", reason=str(e)))
        return {"OUTPUT": self.write_table(parameters, context, series)}
