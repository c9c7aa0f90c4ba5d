"""The plugin's own words, in the two languages of the LANGUAGE parameter. Every word about a
stand (errors, notes, column names) comes from the module vovazed_ider; these say only what
the plugin itself does: where an area came from, and why a run stopped."""

WORDS = {
    "sk": {
        "area_planar": "výmera z polygónu: rovinná v {crs}",
        "area_ellipsoid": "výmera z polygónu: na elipsoide {ellipsoid}",
        "cancelled": "Zrušené; výstup sa nezapísal.",
        "not_assessed": "Porasty sa nedajú posúdiť: {reason}",
        "fields_twice": "Pre stĺpec {column} má vrstva viac polí ({fields}); vyberte jedno z nich "
                        "v parametri „{parameter}“.",
        "no_field": "Vrstva nemá pole „{field}“ (parameter „{parameter}“).",
        "no_area_units": "Súradnicový systém vrstvy ({crs}) nemá známe jednotky, výmeru z "
                         "polygónov nemožno zmerať; zvoľte pole výmery alebo nastavte vrstve "
                         "súradnicový systém.",
        "series_failed": "Rastová tabuľka sa nedá vypočítať: {reason}",
    },
    "en": {
        "area_planar": "area from the polygon: planar in {crs}",
        "area_ellipsoid": "area from the polygon: on the ellipsoid {ellipsoid}",
        "cancelled": "Cancelled; no output was written.",
        "not_assessed": "The stands cannot be assessed: {reason}",
        "fields_twice": "The layer has several fields for the column {column} ({fields}); choose "
                        "one of them in the parameter \"{parameter}\".",
        "no_field": "The layer has no field \"{field}\" (parameter \"{parameter}\").",
        "no_area_units": "The layer's coordinate reference system ({crs}) has no known units, so "
                         "the polygons' area cannot be measured; choose an area field or give the "
                         "layer a coordinate reference system.",
        "series_failed": "The growth series cannot be computed: {reason}",
    },
}

LANGUAGES = ["sk", "en"]
LANGUAGE_LABELS = ["slovenčina (sk)", "English (en)"]


def text(language, key, **values):
    return WORDS[language][key].format(**values)
