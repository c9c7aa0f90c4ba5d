"""A layer of stands read as an inventory: the parameters that name its fields, the columns
handed to vovazed_ider.assess_rows(), and the area of each polygon."""

import math

from qgis.core import (
    QgsDistanceArea,
    QgsEllipsoidUtils,
    QgsFeatureRequest,
    QgsProcessing,
    QgsProcessingException,
    QgsProcessingFeatureSource,
    QgsProcessingParameterEnum,
    QgsProcessingParameterFeatureSource,
    QgsProcessingParameterField,
    QgsUnitTypes,
    QgsWkbTypes,
)
from qgis.PyQt.QtCore import QDate, QDateTime, Qt, QTime, QVariant

import vovazed_ider as vi

from .texts import LANGUAGE_LABELS, LANGUAGES, text

AREA = "area"


def _field_parameters():
    """The parameters that name a field, one per inventory column (of assess_rows()):
    (parameter, column, label, default). The default is the column's Slovak name, which the
    dialog picks where the layer has it; an empty parameter takes the layer's field that the
    batch would read as that column by its name -- except the area, which then comes from
    the polygon."""
    columns = vi.inventory_columns()
    # In the batch's order, the table beside the species it replaces.
    order = [c["name"] for c in columns if c["name"] != "table"]
    order.insert(order.index("species") + 1, "table")
    columns.sort(key=lambda c: order.index(c["name"]))
    out = []
    for c in columns:
        label = c["label"]
        if c["name"] == AREA:
            label += " porastu (prázdne: výmera polygónu)"
        elif c["name"] == "table":
            label += " (namiesto dreviny)"
        out.append((c["name"].upper() + "_FIELD", c["name"], label,
                    None if c["name"] == AREA else c["names"][1]))
    return out


FIELD_PARAMETERS = _field_parameters()

FIELDS_HELP = (
    "<p><b>Polia.</b> Predvolené je pole so slovenským názvom stĺpca inventarizácie, ak ho "
    "vrstva má; nezvolené pole sa vezme z vrstvy podľa názvu, ako stĺpec hlavičky "
    "<code>assess --input</code>: "
    + ", ".join("|".join(c["names"]) for c in vi.inventory_columns() if c["name"] != AREA)
    + " (veľké a malé písmená a diakritika nerozhodujú). Potrebné sú drevina alebo tabuľka, "
    "vek a stredná alebo horná výška. Čísla v textových poliach môžu mať desatinnú čiarku. "
    "Jednotky: vek v rokoch, výšky v m, kruhová základňa v m²/ha, zastúpenie v %, výmera v ha."
    "</p>"
    "<p><b>Výmera.</b> Bez poľa výmery sa výmera porastu meria z polygónu prvku v hektároch: "
    "na elipsoide projektu, ak je nastavený, inak rovinne v súradnicovom systéme vrstvy (v "
    "zemepisných súradniciach na elipsoide ich systému). Ako sa merala, uvádzajú poznámky "
    "(notes) a nameraná výmera je v poli area. Vrstva bez polygónov (tabuľka, body) výmeru z "
    "geometrie nemá. Geometria sa nekontroluje, len meria.</p>"
    "<p><b>Porasty.</b> Riadky jedného porastu (rovnaká hodnota poľa porastu) majú jednu "
    "výmeru: každý prvok dostane výmeru svojho polygónu, takže dreviny porastu ako samostatné "
    "prvky s tým istým polygónom (spojenie „jeden k mnohým“) dajú porast s jeho výmerou. "
    "Prvok, ktorého výmera sa líši od výmery skoršieho prvku toho istého porastu (iný "
    "polygón), dostane chybu a do súčtov sa nezapočíta; taký porast rozdeľte na porasty alebo "
    "zvoľte pole výmery. Čísla riadkov v chybách počítajú prvky v poradí vrstvy od riadku 2 "
    "(riadok 1 je hlavička).</p>")


def add_inventory_parameters(algorithm):
    algorithm.addParameter(QgsProcessingParameterFeatureSource(
        "INPUT", "Porasty (polygóny alebo tabuľka)",
        [QgsProcessing.TypeVectorPolygon, QgsProcessing.TypeVector]))
    for name, _, label, default in FIELD_PARAMETERS:
        algorithm.addParameter(QgsProcessingParameterField(
            name, label, defaultValue=default, parentLayerParameterName="INPUT",
            optional=True))
    algorithm.addParameter(QgsProcessingParameterEnum(
        "LANGUAGE", "Jazyk poznámok a chýb", options=LANGUAGE_LABELS, defaultValue=0))


def language_of(algorithm, parameters, context):
    return LANGUAGES[algorithm.parameterAsEnum(parameters, "LANGUAGE", context)]


PLAIN = (int, float, str)


def _cell(value):
    """An attribute as assess_rows() takes it: None for NULL, numbers and text as they are,
    dates as ISO text, anything else as its text (which the batch then refuses for that row)."""
    if value is None:
        return None
    if isinstance(value, QVariant):
        return None if value.isNull() else _cell(value.value())
    if isinstance(value, bool):
        return str(value).lower()
    if isinstance(value, PLAIN):
        return value
    if isinstance(value, (QDate, QDateTime, QTime)):
        return value.toString(Qt.ISODate)
    return str(value)


def _column(rows, index):
    return [v if type(v) in PLAIN else _cell(v) for v in (r[index] for r in rows)]


def chosen_fields(algorithm, parameters, context, source, language):
    """The field index of each inventory column: the chosen one, or the one named so."""
    fields = source.fields()
    by_column = {}
    for f in fields:
        column = vi.inventory_column(f.name())
        if column is not None and column != AREA:
            by_column.setdefault(column, []).append(f.name())
    chosen = {}
    for name, column, label, default in FIELD_PARAMETERS:
        given = algorithm.parameterAsFields(parameters, name, context)
        index = fields.lookupField(given[0]) if given else -1
        if index >= 0:
            chosen[column] = index
        elif given and given[0] != default:
            raise QgsProcessingException(text(language, "no_field", field=given[0],
                                              parameter=label))
        elif len(by_column.get(column, [])) > 1:
            raise QgsProcessingException(text(
                language, "fields_twice", column=column, fields=", ".join(by_column[column]),
                parameter=label))
        elif column in by_column:
            chosen[column] = fields.lookupField(by_column[column][0])
    return chosen


class AreaMeter:
    """Each polygon's area in ha: on the project's ellipsoid where one is set, else planar in
    the layer's CRS (on its own ellipsoid for geographic coordinates)."""

    def __init__(self, source, context, language):
        crs = source.sourceCrs()
        self.distance = QgsDistanceArea()
        self.distance.setSourceCrs(crs, context.transformContext())
        ellipsoid = context.ellipsoid()
        if (not ellipsoid or ellipsoid == "NONE") and crs.isValid() and crs.isGeographic():
            ellipsoid = crs.ellipsoidAcronym()
        if ellipsoid and ellipsoid != "NONE":
            self.distance.setEllipsoid(ellipsoid)
        if self.distance.willUseEllipsoid():
            self.note = text(language, "area_ellipsoid", ellipsoid=_ellipsoid_name(ellipsoid))
        else:
            if self.distance.areaUnits() == QgsUnitTypes.AreaUnknownUnit or not crs.isValid():
                raise QgsProcessingException(text(
                    language, "no_area_units", crs=crs.authid() or crs.description() or "–"))
            self.note = text(language, "area_planar", crs=crs.authid() or crs.description())

    def hectares(self, geometry):
        if geometry is None or geometry.isNull() or geometry.isEmpty():
            return None
        area = self.distance.measureArea(geometry)
        if math.isnan(area):
            return None
        return self.distance.convertAreaMeasurement(area, QgsUnitTypes.AreaHectares)


def _ellipsoid_name(acronym):
    for definition in QgsEllipsoidUtils.definitions():
        if definition.acronym == acronym:
            return f"{definition.description} ({acronym})"
    return acronym


def read_inventory(algorithm, parameters, context, feedback, source, language, progress_to):
    """The layer's features (each as its geometry and attributes), the columns for
    assess_rows() and the area note (None where no area was measured). Progress runs from 0
    to progress_to; None when cancelled."""
    chosen = chosen_fields(algorithm, parameters, context, source, language)
    measure = (AREA not in chosen and
               QgsWkbTypes.geometryType(source.wkbType()) == QgsWkbTypes.PolygonGeometry)
    meter = AreaMeter(source, context, language) if measure else None
    features, areas = [], []
    total = max(source.featureCount(), 1)
    # Every feature is kept, whatever its geometry: an empty or missing one has no area.
    request = QgsFeatureRequest()
    for feature in source.getFeatures(request,
                                      QgsProcessingFeatureSource.FlagSkipGeometryValidityChecks):
        geometry = feature.geometry()
        features.append((geometry, feature.attributes()))
        if measure:
            areas.append(meter.hectares(geometry))
        if len(features) % 1000 == 0:
            if feedback.isCanceled():
                return None
            feedback.setProgress(progress_to * len(features) / total)
    if feedback.isCanceled():
        return None
    rows = [attributes for _, attributes in features]
    columns = {column: _column(rows, index) for column, index in chosen.items()}
    if measure:
        columns[AREA] = areas
    return features, columns, (meter.note if meter else None)


def assess(columns, language, feedback, progress_from, progress_to, **options):
    """assess_rows() with the Processing feedback's progress and Cancel; None when
    cancelled."""
    def progress(done, total):
        if total:
            feedback.setProgress(progress_from + (progress_to - progress_from) * done / total)
        return not feedback.isCanceled()

    try:
        result = vi.assess_rows(columns, language=language, progress=progress, **options)
    except vi.Cancelled:
        return None
    except ValueError as e:
        raise QgsProcessingException(text(language, "not_assessed", reason=str(e)))
    return None if feedback.isCanceled() else result


class Assessed:
    """A layer of stands read and assessed: its source, features (geometry, attributes), the
    columns handed to assess_rows(), the area note and assess_rows()'s result."""

    def __init__(self, source, features, columns, area_note, result):
        self.source, self.features, self.columns = source, features, columns
        self.area_note, self.result = area_note, result


def assess_layer(algorithm, parameters, context, feedback, language, read_to, assess_to,
                 **options):
    """The INPUT layer read (progress to read_to) and assessed (to assess_to) with the
    assess_rows() options; a cancelled run raises the plugin's words for it."""
    source = algorithm.parameterAsSource(parameters, "INPUT", context)
    if source is None:
        raise QgsProcessingException(algorithm.invalidSourceError(parameters, "INPUT"))
    read = read_inventory(algorithm, parameters, context, feedback, source, language, read_to)
    if read is None:
        raise QgsProcessingException(text(language, "cancelled"))
    features, columns, area_note = read
    result = assess(columns, language, feedback, read_to, assess_to, **options)
    if result is None:
        raise QgsProcessingException(text(language, "cancelled"))
    return Assessed(source, features, columns, area_note, result)
