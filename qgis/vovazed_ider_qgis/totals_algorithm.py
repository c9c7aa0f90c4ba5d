"""vovazed:totals, "Súčty za porasty": the sums by stand as a table, as --totals writes them."""

from qgis.core import QgsProcessing, QgsProcessingParameterFeatureSink

from . import inventory
from .base import Algorithm

HELP = (
    '<p>Súčty za porasty vrstvy, ako ich píše <code>vovazed-ider-cli assess --input ... '
    '--totals</code>: jeden riadok za porast v poradí, v akom sa porasty prvý raz objavia '
    '(stand, výmera area, zásoba growing_stock, bežný prírastok increment, prebierka na desať '
    'rokov thinning, počet riadkov rows, z nich s chybou rows_with_errors a posúdených bez '
    'niektorého čísla rows_incomplete) a posledný riadok za celú vrstvu („(spolu)“, po '
    'anglicky „(total)“). Riadok s chybou nepridá nič a započíta sa. Potrebné je pole '
    'porastu.</p>') + inventory.FIELDS_HELP


class TotalsAlgorithm(Algorithm):
    NAME, DISPLAY_NAME, HELP = "totals", "Súčty za porasty", HELP

    def initAlgorithm(self, config=None):  # noqa: N802
        inventory.add_inventory_parameters(self)
        self.addParameter(QgsProcessingParameterFeatureSink(
            "OUTPUT", "Súčty za porasty", QgsProcessing.TypeVector))

    def processAlgorithm(self, parameters, context, feedback):  # noqa: N802
        language = inventory.language_of(self, parameters, context)
        assessed = inventory.assess_layer(self, parameters, context, feedback, language, 30, 95,
                                          totals=True, table_values=False)
        return {"OUTPUT": self.write_table(parameters, context, assessed.result[1])}
