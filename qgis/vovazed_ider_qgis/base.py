"""What the provider's algorithms share: their naming, and the writing of columns (NumPy arrays
by name) as a table without geometry."""

import math

from qgis.core import (
    QgsFeature,
    QgsFeatureSink,
    QgsField,
    QgsFields,
    QgsProcessingAlgorithm,
    QgsProcessingException,
    QgsWkbTypes,
)
from qgis.PyQt.QtCore import QVariant

# A column's field type by its NumPy kind: text, whole numbers, else doubles.
FIELD_TYPES = {"O": QVariant.String, "i": QVariant.LongLong}


class Algorithm(QgsProcessingAlgorithm):
    NAME = DISPLAY_NAME = HELP = ""

    def name(self):
        return self.NAME

    def displayName(self):  # noqa: N802 (the names Processing calls)
        return self.DISPLAY_NAME

    def shortHelpString(self):  # noqa: N802
        return self.HELP

    def createInstance(self):  # noqa: N802
        return type(self)()

    def write_table(self, parameters, context, columns, name="OUTPUT"):
        """The columns as the rows of a table layer (NaN and "" as NULL); its destination."""
        fields = QgsFields()
        for column, values in columns.items():
            fields.append(QgsField(column, FIELD_TYPES.get(values.dtype.kind, QVariant.Double)))
        sink, dest_id = self.parameterAsSink(parameters, name, context, fields,
                                             QgsWkbTypes.NoGeometry)
        if sink is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, name))
        for row in zip(*(values.tolist() for values in columns.values())):
            feature = QgsFeature(fields)
            feature.setAttributes([None if v == "" or (isinstance(v, float) and math.isnan(v))
                                   else v for v in row])
            sink.addFeature(feature, QgsFeatureSink.FastInsert)
        return dest_id
