"""vovazed:totals, "Súčty za porasty": the sums by stand as a table, as --totals writes them."""

import math

from qgis.core import (
    QgsFeature,
    QgsFeatureSink,
    QgsField,
    QgsFields,
    QgsProcessing,
    QgsProcessingAlgorithm,
    QgsProcessingException,
    QgsProcessingParameterFeatureSink,
    QgsWkbTypes,
)
from qgis.PyQt.QtCore import QVariant

from . import inventory
from .texts import text

HELP = (
    '<p>Súčty za porasty vrstvy, ako ich píše <code>vovazed-ider-cli assess --input ... '
    '--totals</code>: jeden riadok za porast v poradí, v akom sa porasty prvý raz objavia '
    '(stand, výmera area, zásoba growing_stock, bežný prírastok increment, prebierka na desať '
    'rokov thinning, počet riadkov rows, z nich s chybou rows_with_errors a posúdených bez '
    'niektorého čísla rows_incomplete) a posledný riadok za celú vrstvu („(spolu)“, po '
    'anglicky „(total)“). Riadok s chybou nepridá nič a započíta sa. Potrebné je pole '
    'porastu.</p>') + inventory.FIELDS_HELP


class TotalsAlgorithm(QgsProcessingAlgorithm):
    def name(self):
        return "totals"

    def displayName(self):  # noqa: N802
        return "Súčty za porasty"

    def shortHelpString(self):  # noqa: N802
        return HELP

    def createInstance(self):  # noqa: N802
        return TotalsAlgorithm()

    def initAlgorithm(self, config=None):  # noqa: N802
        inventory.add_inventory_parameters(self)
        self.addParameter(QgsProcessingParameterFeatureSink(
            "OUTPUT", "Súčty za porasty", QgsProcessing.TypeVector))

    def processAlgorithm(self, parameters, context, feedback):  # noqa: N802
        language = inventory.language_of(self, parameters, context)
        source = self.parameterAsSource(parameters, "INPUT", context)
        if source is None:
            raise QgsProcessingException(self.invalidSourceError(parameters, "INPUT"))
        read = inventory.read_inventory(self, parameters, context, feedback, source, language,
                                        progress_to=30)
        if read is None:
            raise QgsProcessingException(text(language, "cancelled"))
        _, columns, _ = read
        result = inventory.assess(columns, language, feedback, 30, 95, totals=True,
                                  table_values=False)
        if result is None:
            raise QgsProcessingException(text(language, "cancelled"))
        totals = result[1]
        fields = QgsFields()
        for name, values in totals.items():
            kind = {"O": QVariant.String, "i": QVariant.LongLong}.get(values.dtype.kind,
                                                                       QVariant.Double)
            fields.append(QgsField(name, kind))
        sink, dest_id = self.parameterAsSink(parameters, "OUTPUT", context, fields,
                                             QgsWkbTypes.NoGeometry)
        if sink is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, "OUTPUT"))
        for row in zip(*(values.tolist() for values in totals.values())):
            feature = QgsFeature(fields)
            feature.setAttributes([None if isinstance(v, float) and math.isnan(v) else v
                                   for v in row])
            sink.addFeature(feature, QgsFeatureSink.FastInsert)
        return {"OUTPUT": dest_id}
