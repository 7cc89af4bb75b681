"""The files that name a release agree with the version of the top CMakeLists.txt, the one
place it is written: CITATION.cff (a valid CFF 1.2.0 file whose references cover every model
the programs name), CHANGELOG.md and the Python package's setup."""

import datetime
import os
import pathlib
import re
import runpy
import tomllib

import yaml

ROOT = pathlib.Path(os.environ.get("QUARDO_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
VERSION = os.environ["QUARDO_VERSION"]

# The keys CFF 1.2.0 allows at the top and in a reference, and the reference types used here.
TOP_KEYS = {"abstract", "authors", "cff-version", "commit", "contact", "date-released", "doi",
            "identifiers", "keywords", "license", "license-url", "message", "preferred-citation",
            "references", "repository", "repository-artifact", "repository-code", "title", "type",
            "url", "version"}
REFERENCE_KEYS = {"abbreviation", "abstract", "authors", "collection-doi", "collection-title",
                  "collection-type", "commit", "conference", "contact", "copyright", "data-type",
                  "database", "database-provider", "date-accessed", "date-downloaded",
                  "date-published", "date-released", "department", "doi", "edition", "editors",
                  "editors-series", "end", "entry", "filename", "format", "identifiers",
                  "institution", "isbn", "issn", "issue", "issue-date", "issue-title", "journal",
                  "keywords", "languages", "license", "license-url", "loc-end", "loc-start",
                  "location", "medium", "month", "nihmsid", "notes", "number", "number-volumes",
                  "pages", "patent-states", "pmcid", "publisher", "recipients", "repository",
                  "repository-artifact", "repository-code", "scope", "section", "senders",
                  "start", "status", "term", "thesis-type", "title", "translators", "type", "url",
                  "version", "volume", "volume-title", "year", "year-original"}
PERSON_KEYS = {"family-names", "given-names", "name-particle", "name-suffix", "affiliation",
               "email", "orcid", "alias", "address", "city", "country", "post-code", "region",
               "tel", "fax", "website"}
DOI = re.compile(r"^10\.\d{4,9}(\.\d+)?/[A-Za-z0-9:/_;\-.()\[\]\\]+$")


def citation():
    with open(ROOT / "CITATION.cff", encoding="utf-8") as f:
        return yaml.safe_load(f)


def changelog_releases():
    """The release headings of CHANGELOG.md in order: (version or 'Unreleased', date or None)."""
    text = (ROOT / "CHANGELOG.md").read_text(encoding="utf-8")
    releases = []
    for line in text.splitlines():
        if line.startswith("## "):
            m = re.fullmatch(r"## (Unreleased|(\d+\.\d+\.\d+) - (\d{4}-\d{2}-\d{2}))", line)
            assert m, "a release heading reads '## Unreleased' or '## X.Y.Z - YYYY-MM-DD': " + line
            releases.append((m.group(2) or "Unreleased",
                             datetime.date.fromisoformat(m.group(3)) if m.group(3) else None))
    return releases


def model_names():
    """Every model name the programs write, from the one list of them."""
    text = (ROOT / "eos" / "common" / "models.h").read_text(encoding="utf-8")
    names = set(re.findall(r'\{Model::\w+,\s*"([^"]+)"\}', text))
    assert names, "no model names found in eos/common/models.h"
    return names


def covers(reference, name):
    """A reference covers a model when its notes name the model, or when the model's name is
    made of its authors' family names (and its year, if the name has one)."""
    if re.search(r"(?<![\w-])" + re.escape(name) + r"(?![\w-])", reference.get("notes", "")):
        return True
    words = name.split("-")
    families = {a.get("family-names", "").lower() for a in reference["authors"]}
    years = [w for w in words if re.fullmatch(r"\d{4}", w)]
    surnames = [w.lower() for w in words if not re.fullmatch(r"\d{4}", w)]
    return (all(s in families for s in surnames) and len(surnames) > 0 and
            all(int(y) == reference["year"] for y in years))


def test_citation_is_a_cff_file_of_the_program_and_its_version():
    cff = citation()
    assert set(cff) <= TOP_KEYS, set(cff) - TOP_KEYS
    assert cff["cff-version"] == "1.2.0"
    assert cff["type"] == "software"
    assert cff["message"].strip() and cff["title"].startswith("quardo")
    assert cff["authors"] and all("name" in a or "family-names" in a for a in cff["authors"])
    assert str(cff["version"]) == VERSION
    assert cff["license"] == "MIT"
    assert (ROOT / "LICENSE").read_text(encoding="utf-8").startswith("MIT License\n")


def test_citation_references_are_complete_papers():
    references = citation()["references"]
    assert len(references) >= 10
    seen = set()
    for r in references:
        label = "%s (%s)" % (r.get("title"), r.get("year"))
        assert set(r) <= REFERENCE_KEYS, (label, set(r) - REFERENCE_KEYS)
        assert r["type"] in {"article", "book", "report"}, label
        assert isinstance(r["year"], int) and 1900 < r["year"] <= datetime.date.today().year, label
        assert r["title"].strip() and r["notes"].strip(), label
        assert r["authors"], label
        for a in r["authors"]:
            assert set(a) <= PERSON_KEYS and a.get("family-names") and a.get("given-names"), label
        if r["type"] == "article":
            assert r["journal"] and r["volume"], label
            assert ("start" in r and "end" in r) or "number" in r, label
            if "start" in r:
                assert int(r["start"]) <= int(r["end"]), label
        if r["type"] == "book":
            assert r["publisher"]["name"], label
        if "doi" in r:
            assert DOI.match(r["doi"]), label
        key = (r["authors"][0]["family-names"], r["year"], r["title"])
        assert key not in seen, label
        seen.add(key)


def test_citation_names_the_papers_of_every_model():
    references = citation()["references"]
    uncovered = sorted(n for n in model_names() if not any(covers(r, n) for r in references))
    assert not uncovered, ("models without a reference in CITATION.cff (name them in a "
                           "reference's notes): " + ", ".join(uncovered))


def test_citation_names_the_papers_of_this_release():
    """Papers whose equations land in this release: journal, volume and first page."""
    wanted = [("Duan", 2006, "Geochimica et Cosmochimica Acta", 70, 2311),
              ("Wang", 2011, "Geochimica et Cosmochimica Acta", 75, None),
              ("Song", 2009, "Acta Geologica Sinica (English Edition)", 83, None),
              ("Wagner", 2002, "Journal of Physical and Chemical Reference Data", 31, 387),
              ("Span", 1996, "Journal of Physical and Chemical Reference Data", 25, 1509),
              ("Driesner", 2007, "Geochimica et Cosmochimica Acta", 71, 4880),
              ("Driesner", 2007, "Geochimica et Cosmochimica Acta", 71, 4902),
              ("Bodnar", 1993, "Geochimica et Cosmochimica Acta", 57, 683),
              ("Holland", 2011, "Journal of Metamorphic Geology", 29, 333)]
    found = {(r["authors"][0]["family-names"], r["year"], r.get("journal"), r.get("volume"),
              r.get("start")) for r in citation()["references"]}
    for first, year, journal, volume, start in wanted:
        assert any(f[:4] == (first, year, journal, volume) and start in (None, f[4])
                   for f in found), (first, year)


def test_changelog_has_unreleased_then_this_version():
    releases = changelog_releases()
    assert releases[0] == ("Unreleased", None)
    versions = [v for v, _ in releases[1:]]
    assert VERSION in versions, "CHANGELOG.md has no section for " + VERSION
    # Newest first, each version once, dates not rising.
    keys = [tuple(map(int, v.split("."))) for v in versions]
    assert keys == sorted(set(keys), reverse=True)
    dates = [d for _, d in releases[1:]]
    assert dates == sorted(dates, reverse=True)
    # CITATION.cff dates the release as the changelog does.
    assert str(citation()["date-released"]) == str(dict(releases)[VERSION])


def test_python_package_takes_the_cmake_version():
    # Run as a script of another name, setup.py defines its functions and builds nothing.
    setup = runpy.run_path(str(ROOT / "python" / "setup.py"))
    assert setup["project_version"]() == VERSION
    with open(ROOT / "python" / "pyproject.toml", "rb") as f:
        project = tomllib.load(f)["project"]
    assert project["name"] == "quardo"
    assert "version" in project["dynamic"] and "version" not in project
    assert project["license"] == {"text": "MIT"}
