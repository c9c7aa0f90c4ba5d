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

# The parameters that name a field, by the inventory column (of assess_rows()) each gives,
# with their labels. An empty one takes the layer's field that the batch would read as that
# column (by its name, English or Slovak) -- except the area, which then comes from the polygon.
FIELD_PARAMETERS = [
    ("SPECIES_FIELD", "species", "Drevina (názov alebo kód)"),
    ("TABLE_FIELD", "table", "Rastová tabuľka (názov), namiesto dreviny"),
    ("AGE_FIELD", "age", "Vek [roky]"),
    ("MEAN_HEIGHT_FIELD", "mean_height", "Stredná výška [m]"),
    ("TOP_HEIGHT_FIELD", "top_height", "Horná výška [m]"),
    ("BASAL_AREA_FIELD", "basal_area", "Kruhová základňa [m²/ha]"),
    ("STOCKING_FIELD", "stocking", "Zakmenenie"),
    ("SHARE_FIELD", "share", "Zastúpenie [%]"),
    ("STAND_FIELD", "stand", "Porast"),
    ("LEVEL_FIELD", "level", "Zásobová úroveň"),
    ("AREA_FIELD", "area", "Výmera porastu [ha] (prázdne: z polygónu)"),
]
AREA = "area"

FIELDS_HELP = """
<p><b>Polia.</b> Nezvolené pole sa vezme z vrstvy podľa názvu, ako stĺpec inventarizácie
(<code>assess --input</code>): drevina|species, tabulka|table, vek|age,
stredna_vyska|mean_height, horna_vyska|top_height, kruhova_zakladna|basal_area,
zakmenenie|stocking, zastupenie|share, porast|stand, zasobova_uroven|level; veľké a malé
písmená a diakritika nerozhodujú. Potrebné sú drevina alebo tabuľka, vek a stredná alebo horná
výška. Čísla v textových poliach môžu mať desatinnú čiarku.</p>
<p><b>Výmera.</b> Bez poľa výmery sa výmera porastu meria z polygónu prvku v hektároch: na
elipsoide projektu, ak je nastavený, inak rovinne v súradnicovom systéme vrstvy (v zemepisných
súradniciach na elipsoide ich systému). Ako sa merala, uvádzajú poznámky (notes) a
nameraná výmera je v poli area. Vrstva bez polygónov (tabuľka, body) výmeru z geometrie nemá.
</p>
<p><b>Porasty.</b> Riadky jedného porastu (rovnaká hodnota poľa porastu) majú jednu výmeru:
každý prvok dostane výmeru svojho polygónu, takže dreviny porastu ako samostatné prvky s tým
istým polygónom (spojenie „jeden k mnohým“) dajú porast s jeho výmerou. Prvok, ktorého výmera
sa líši od výmery skoršieho prvku toho istého porastu (iný polygón), dostane chybu a do súčtov
sa nezapočíta; taký porast rozdeľte na porasty alebo zvoľte pole výmery. Čísla riadkov v
chybách počítajú prvky v poradí vrstvy od riadku 2 (riadok 1 je hlavička).</p>
"""


def add_inventory_parameters(algorithm):
    algorithm.addParameter(QgsProcessingParameterFeatureSource(
        "INPUT", "Porasty (polygóny alebo tabuľka)",
        [QgsProcessing.TypeVectorPolygon, QgsProcessing.TypeVector]))
    for name, _, label in FIELD_PARAMETERS:
        algorithm.addParameter(QgsProcessingParameterField(
            name, label, parentLayerParameterName="INPUT", optional=True))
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
    for name, column, label in FIELD_PARAMETERS:
        given = algorithm.parameterAsFields(parameters, name, context)
        if given:
            chosen[column] = fields.lookupField(given[0])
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
