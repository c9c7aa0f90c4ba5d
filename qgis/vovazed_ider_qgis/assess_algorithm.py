"""vovazed:assess, "Bonitácia porastov": the layer's features with their assessment added."""

import os
import re

import numpy as np
from osgeo import ogr
from qgis.core import (
    QgsFeature,
    QgsFeatureSink,
    QgsField,
    QgsFields,
    QgsProcessing,
    QgsProcessingException,
    QgsProcessingLayerPostProcessorInterface,
    QgsProcessingParameterBoolean,
    QgsProcessingParameterFeatureSink,
    QgsProcessingUtils,
    QgsProviderRegistry,
    QgsVectorLayer,
)
from qgis.PyQt.QtCore import QVariant

from . import inventory
from .base import FIELD_TYPES, Algorithm
from .texts import text

STYLE = os.path.join(os.path.dirname(__file__), "styles", "bonita.qml")
# The output's fields the style reads, as it names them.
STYLED_FIELDS = ("site_index_class", "yield_table")
# The table's age: the stand's own age, which the layer has.
AGE_FIELD = "VEK"

HELP = (
    '<p>Bonitácia porastov vrstvy, ako ju robí <code>vovazed-ider-cli assess --input</code>: '
    'každý prvok dostane bonitu (site_index), bonitný stupeň (site_index_class), zakmenenie '
    '(stocking), čísla pre plán (growing_stock_ha, growing_stock, increment_ha, increment, '
    'thinning_ha, thinning), poznámky (notes), rastovú tabuľku, na ktorej bol posúdený '
    '(yield_table), a chybu (error), s tými istými číslami a slovami ako príkazový riadok; na '
    'požiadanie aj 23 hodnôt tabuliek v jeho veku. Prvok s chybou dostane jej dôvod a ostatné '
    'sa posúdia. Výstup je vo formáte, ktorý QGIS zapíše (predvolený GeoPackage), so štýlom '
    'podľa bonitného stupňa.</p>') + inventory.FIELDS_HELP


class StylePostProcessor(QgsProcessingLayerPostProcessorInterface):
    """Gives the loaded output the plugin's style, with the output's own field names."""

    instance = None  # Processing holds only a C++ pointer: Python has to keep the object

    def __init__(self, names):
        super().__init__()
        self.names = names

    def postProcessLayer(self, layer, context, feedback):  # noqa: N802
        if isinstance(layer, QgsVectorLayer):
            apply_style(layer, self.names)

    @staticmethod
    def create(names):
        StylePostProcessor.instance = StylePostProcessor(names)
        return StylePostProcessor.instance


def apply_style(layer, names):
    """The style on the layer; its expression reads the fields by the names they got."""
    layer.loadNamedStyle(STYLE)
    renderer = layer.renderer()
    if hasattr(renderer, "classAttribute"):
        expression = renderer.classAttribute()
        for field in STYLED_FIELDS:
            expression = expression.replace(f'"{field}"', f'"{names.get(field, field)}"')
        renderer.setClassAttribute(expression)
    layer.triggerRepaint()


class AssessAlgorithm(Algorithm):
    NAME, DISPLAY_NAME, HELP = "assess", "Bonitácia porastov", HELP

    def initAlgorithm(self, config=None):  # noqa: N802
        inventory.add_inventory_parameters(self)
        self.addParameter(QgsProcessingParameterBoolean(
            "TABLE_VALUES", "Aj 23 hodnôt tabuliek vo veku porastu", defaultValue=False))
        self.addParameter(QgsProcessingParameterFeatureSink(
            "OUTPUT", "Posúdené porasty", QgsProcessing.TypeVectorAnyGeometry))

    def processAlgorithm(self, parameters, context, feedback):  # noqa: N802
        language = inventory.language_of(self, parameters, context)
        table_values = self.parameterAsBoolean(parameters, "TABLE_VALUES", context)
        assessed = inventory.assess_layer(self, parameters, context, feedback, language, 20, 80,
                                          table_values=table_values)
        source, features, columns = assessed.source, assessed.features, assessed.columns
        area_note, result = assessed.area_note, assessed.result
        result.pop(AGE_FIELD, None)

        # The added columns: the area measured, then the batch's, numbers as doubles.
        added = {}
        if area_note is not None:
            added[inventory.AREA] = np.array(columns[inventory.AREA], dtype=float)
            notes = result["notes"]
            result["notes"] = np.array(
                [f"{n}; {area_note}" if n else area_note for n in notes], dtype=object)
        added.update(result)
        new_fields = QgsFields()
        for name, values in added.items():
            new_fields.append(QgsField(name, FIELD_TYPES.get(values.dtype.kind,
                                                             QVariant.Double)))
        fields = QgsProcessingUtils.combineFields(source.fields(), new_fields)
        # The names the added fields got where the layer has fields of the same names.
        first = source.fields().count()
        names = {name: fields.at(first + i).name() for i, name in enumerate(added)}

        # Whether the output's file is there before: a layer written into a GeoPackage that
        # holds others, which a Cancel must not take with it.
        existed = _file_of(self.parameterAsOutputLayer(parameters, "OUTPUT", context))
        sink, dest_id = self.parameterAsSink(parameters, "OUTPUT", context, fields,
                                             source.wkbType(), source.sourceCrs())
        if sink is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, "OUTPUT"))
        cells = list(zip(*(_values(values) for values in added.values())))
        count = len(features)
        batch = []
        for i, (geometry, attributes) in enumerate(features):
            out = QgsFeature(fields)
            out.setGeometry(geometry)
            out.setAttributes(attributes + list(cells[i]))
            batch.append(out)
            if len(batch) == 1000 or i == count - 1:
                if feedback.isCanceled():
                    del sink
                    _discard(dest_id, context, existed is not None)
                    raise QgsProcessingException(text(language, "cancelled"))
                sink.addFeatures(batch, QgsFeatureSink.FastInsert)
                batch = []
                feedback.setProgress(80 + 20 * (i + 1) / count)
        del sink
        _store_style(dest_id, names)
        if context.willLoadLayerOnCompletion(dest_id):
            context.layerToLoadOnCompletionDetails(dest_id).setPostProcessor(
                StylePostProcessor.create(names))
        return {"OUTPUT": dest_id}


def _values(values):
    """A column's cells for the output: NULL for no value (NaN, "")."""
    if values.dtype == object:
        return [v if v else None for v in values.tolist()]
    cells = values.astype(object)
    cells[np.isnan(values)] = None
    return cells.tolist()


def _file_of(destination):
    """The file an output goes to, or None for one that is not a file: a path, a path with
    "|layername=", or QGIS's "ogr:dbname='...' table=..." (a layer in a GeoPackage)."""
    if destination.startswith("ogr:"):
        match = re.search(r"dbname='((?:[^']|'')*)'", destination)
        path = match.group(1).replace("''", "'") if match else ""
    else:
        path = QgsProviderRegistry.instance().decodeUri("ogr", destination).get("path") or ""
    return path if path and os.path.isfile(path) else None


def _discard(dest_id, context, existed):
    """A cancelled output: its file removed, or only its layer where the file was there
    before (a GeoPackage holding other layers, the input's among them), or its temporary
    layer dropped."""
    path = _file_of(dest_id)
    layer = QgsProviderRegistry.instance().decodeUri("ogr", dest_id).get("layerName")
    if path is not None and existed and layer:
        data = ogr.Open(path, 1)
        for i in range(data.GetLayerCount()):
            if data.GetLayer(i).GetName() == layer:
                data.DeleteLayer(i)
                break
        data = None
    elif path is not None:
        for leftover in (path, path + "-wal", path + "-shm", path + "-journal"):
            if os.path.exists(leftover):
                os.remove(leftover)
    store = context.temporaryLayerStore()
    if store.mapLayer(dest_id) is not None:
        store.removeMapLayer(dest_id)


def _store_style(dest_id, names):
    """In a GeoPackage the style is kept as the layer's default, so that the file opens
    styled wherever it is opened."""
    path = _file_of(dest_id)
    if path is None or not path.lower().endswith(".gpkg"):
        return
    layer = QgsVectorLayer(dest_id, "bonita", "ogr")
    if layer.isValid():
        apply_style(layer, names)
        layer.saveStyleToDatabase("bonita", "Bonitný stupeň", True, "")
