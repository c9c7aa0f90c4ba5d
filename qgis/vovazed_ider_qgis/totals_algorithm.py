"""vovazed:totals, "Súčty za porasty": the sums by stand as a table, as --totals writes them."""

from qgis.core import QgsProcessing, QgsProcessingException, QgsProcessingParameterFeatureSink

from . import inventory
from .base import Algorithm
from .texts import text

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
        return {"OUTPUT": self.write_table(parameters, context, result[1])}
