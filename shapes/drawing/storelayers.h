#pragma once
// The layer list of the drawing that an archive is storing. Records that take their layer's
// colour at the oldest save level look it up by their archive, so a save of one drawing never
// takes the colours of another (a background save of one document while another is active).
class CArchive;
class CLayerList;

class CStoreLayers {
public:
    // Hands the layers to every record stored through the archive until the scope ends.
    CStoreLayers(const CArchive& ar, const CLayerList* layers);
    ~CStoreLayers();
    CStoreLayers(const CStoreLayers&) = delete;
    CStoreLayers& operator=(const CStoreLayers&) = delete;

private:
    const CArchive* m_archive;
};

// The layers handed to the archive, or null when it stores no drawing.
const CLayerList* StoreLayersOf(const CArchive& ar);
