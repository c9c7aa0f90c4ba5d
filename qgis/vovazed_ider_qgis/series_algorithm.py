"""vovazed:series, "Rastová tabuľka": the growth series of one species and site index as a
table, as the program and `vovazed-ider-cli --species ... --site-index ...` compute it."""

import math

import vovazed_ider as vi
from qgis.core import (
    QgsFeature,
    QgsFeatureSink,
    QgsField,
    QgsFields,
    QgsProcessing,
    QgsProcessingAlgorithm,
    QgsProcessingException,
    QgsProcessingParameterEnum,
    QgsProcessingParameterFeatureSink,
    QgsProcessingParameterNumber,
    QgsWkbTypes,
)
from qgis.PyQt.QtCore import QVariant

from .texts import text

HELP = (
    '<p>Rastová tabuľka rovnovekého porastu jednej dreviny pri jednej bonite a zásobovej '
    'úrovni: riadok za každých päť rokov od počiatočného veku, 23 charakteristík celého, '
    'hlavného a podružného porastu, tak ako ich počíta program. Pole bez hodnoty modelu je '
    'prázdne (NULL). Drevina bez nainštalovaných koeficientov sa nevypočíta.</p>')

LEVELS = ["nediferencované tabuľky", "1", "2", "3"]


class SeriesAlgorithm(QgsProcessingAlgorithm):
    def name(self):
        return "series"

    def displayName(self):  # noqa: N802
        return "Rastová tabuľka"

    def shortHelpString(self):  # noqa: N802
        return HELP

    def createInstance(self):  # noqa: N802
        return SeriesAlgorithm()

    def initAlgorithm(self, config=None):  # noqa: N802
        self.species = vi.species()
        labels = {c["name"]: c["label"] for c in vi.inventory_columns()}
        self.addParameter(QgsProcessingParameterEnum(
            "SPECIES", labels["species"], options=[f"{s['name']} ({s['code']})" + ("" if s["computable"] else " – bez koeficientov")
                     for s in self.species],
            defaultValue=0))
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
        fields = QgsFields()
        for name, values in series.items():
            fields.append(QgsField(name, QVariant.Int if values.dtype.kind == "i"
                                   else QVariant.Double))
        sink, dest_id = self.parameterAsSink(parameters, "OUTPUT", context, fields,
                                             QgsWkbTypes.NoGeometry)
        if sink is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, "OUTPUT"))
        for row in zip(*(values.tolist() for values in series.values())):
            feature = QgsFeature(fields)
            feature.setAttributes([None if isinstance(v, float) and math.isnan(v) else v
                                   for v in row])
            sink.addFeature(feature, QgsFeatureSink.FastInsert)
        return {"OUTPUT": dest_id}
