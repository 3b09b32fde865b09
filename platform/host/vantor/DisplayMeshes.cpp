// Display meshes of B-rep entities and the graphic objects that present them
// (OVId::GetOVGrObject).
#include "DisplayMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CADEntity.h"
#include "Grundklasse.h"
#include "IwBrep.h"
#include "IwExtent.h"
#include "IwTessellateBrep.h"
#include "IwVertex.h"
#include "OVGrMesh.h"
#include "OVGrObject.h"
#include "OVId.h"
#include "OVZeichnung.h"
#include "ProcessWide.h"
#include "Translate.h"

namespace Orvant {
namespace {

// The mesh of one face as plain data: (x, y, z) per position and three indices per
// triangle.
struct FaceMeshData {
    std::vector<double> xyz;
    std::vector<std::int32_t> triangles;
};

// The display mesh made for one entity, and what it was made from.
struct EntityMesh {
    std::uint64_t revision = 0;
    const IwObject* kernel = nullptr;
    double setting = 0.0;  // the deflection setting in force when it was made
    std::vector<FaceMeshData> faces;
};

// Process-wide: plain data only, so that no module's code is needed to free it.
struct DisplayMeshStore {
    double setting = 0.0;
    std::map<std::int64_t, EntityMesh> meshes;
};

DisplayMeshStore& Store() {
    static DisplayMeshStore& store = ProcessWide<DisplayMeshStore>("vantor.display-meshes.v1");
    return store;
}

// Forgets the meshes of entities that are gone; entity numbers are never given again.
void ForgetErasedEntities(DisplayMeshStore& store) {
    for (auto it = store.meshes.begin(); it != store.meshes.end();) {
        if (CADEntity::GetFromNumber(it->first) == nullptr)
            it = store.meshes.erase(it);
        else
            ++it;
    }
}

double Diagonal(const IwExtent3d& box) {
    if (!box.IsInitialized()) return 0.0;
    return (box.GetMax() - box.GetMin()).Length();
}

double AutomaticDeflection(const IwBrep& brep) {
    IwTA<IwVertex*> vertices;
    IwTA<IwVector3d> points;
    IwExtent3d vertexBox;
    if (brep.GetVertices(vertices, &points) == IW_SUCCESS)
        for (ULONG i = 0; i < points.GetSize(); ++i) vertexBox.AddPoint3d(points[i]);
    const double vertexDiagonal = Diagonal(vertexBox);
    const double sizing = vertexDiagonal > 0.0 && std::isfinite(vertexDiagonal)
                              ? std::max(kSizingDeflectionFraction * vertexDiagonal, kMinDisplayDeflection)
                              : kSizingFallbackDeflection;
    std::vector<IwFaceMesh> coarse;
    if (IwTessellateBrep(brep, sizing, coarse) != IW_SUCCESS) return kMinDisplayDeflection;
    IwExtent3d box;
    for (const IwFaceMesh& face : coarse)
        for (const IwVector3d& p : face.positions) box.AddPoint3d(p);
    const double size = Diagonal(box);
    if (!std::isfinite(size)) return kMinDisplayDeflection;
    return std::max(kRelativeDisplayDeflection * size, kMinDisplayDeflection);
}

// Makes the display mesh of `brep`; false when it cannot be meshed at all.
bool MakeMesh(const IwBrep& brep, std::vector<FaceMeshData>& faces) {
    std::vector<IwFaceMesh> meshes;
    if (IwTessellateBrep(brep, DisplayMeshes::DeflectionFor(brep), meshes) != IW_SUCCESS) return false;
    faces.clear();
    for (const IwFaceMesh& mesh : meshes) {
        if (mesh.triangles.empty()) continue;
        FaceMeshData data;
        data.xyz.reserve(3 * mesh.positions.size());
        for (const IwVector3d& p : mesh.positions) data.xyz.insert(data.xyz.end(), {p.x(), p.y(), p.z()});
        data.triangles.reserve(3 * mesh.triangles.size());
        for (const auto& triangle : mesh.triangles)
            for (const unsigned index : triangle) data.triangles.push_back(static_cast<std::int32_t>(index));
        faces.push_back(std::move(data));
    }
    return true;
}

// The kept mesh of `entity` if it is current, else null.
const EntityMesh* CurrentMesh(const CADEntity& entity) {
    DisplayMeshStore& store = Store();
    const auto it = store.meshes.find(entity.GetNumber());
    if (it == store.meshes.end()) return nullptr;
    const EntityMesh& mesh = it->second;
    if (mesh.revision != entity.GetRevision() || mesh.kernel != entity.GetKernelEntity() ||
        mesh.setting != store.setting)
        return nullptr;
    return &mesh;
}

// The graphic object of one entity, by number: presents the entity's kept mesh and
// makes it on Update.
class EntityGraphicObject : public OVGrObject {
  public:
    explicit EntityGraphicObject(std::int64_t number) : m_number(number) {
        if (const CADEntity* entity = CADEntity::GetFromNumber(m_number))
            if (const EntityMesh* mesh = CurrentMesh(*entity)) Present(*mesh);
    }

    void Update() override {
        if (!Grundklasse::GetZeichnung()->GetState()) return;
        ClearData();
        DisplayMeshStore& store = Store();
        ForgetErasedEntities(store);
        const CADEntity* entity = CADEntity::GetFromNumber(m_number);
        if (entity == nullptr || entity->GetEntityType() != AbstractCADEntity::TypeBrep) return;
        const auto* brep = dynamic_cast<const IwBrep*>(entity->GetKernelEntity());
        if (brep == nullptr) return;
        if (const EntityMesh* current = CurrentMesh(*entity)) {
            Present(*current);
            return;
        }
        store.meshes.erase(m_number);
        EntityMesh mesh;
        mesh.revision = entity->GetRevision();
        mesh.kernel = brep;
        mesh.setting = store.setting;
        if (!MakeMesh(*brep, mesh.faces)) return;
        Present(store.meshes.emplace(m_number, std::move(mesh)).first->second);
    }

  private:
    void Present(const EntityMesh& mesh) {
        ClearData();
        OVGraphicInfo& info = *GetGraphicInfo();
        for (const FaceMeshData& face : mesh.faces) {
            auto primitive = std::make_unique<OVGrMesh>();
            for (std::size_t i = 0; i + 2 < face.xyz.size(); i += 3)
                primitive->AddPosition(face.xyz[i], face.xyz[i + 1], face.xyz[i + 2]);
            for (std::size_t i = 0; i + 2 < face.triangles.size(); i += 3)
                primitive->AddTriangle(face.triangles[i], face.triangles[i + 1], face.triangles[i + 2]);
            info.AddPrimitive(std::move(primitive));
        }
        MarkDataSet();
    }

    std::int64_t m_number;
};

}  // namespace

void DisplayMeshes::SetDisplayDeflection(double deflection) {
    if (!std::isfinite(deflection) || deflection < 0.0 || (deflection > 0.0 && deflection < kMinDisplayDeflection))
        throw _Tr("The display deflection must be 0 (automatic) or a number from " +
                  std::to_string(kMinDisplayDeflection) + " up");
    Store().setting = deflection;
}

double DisplayMeshes::GetDisplayDeflection() { return Store().setting; }

double DisplayMeshes::DeflectionFor(const IwBrep& brep) {
    const double setting = Store().setting;
    return setting > 0.0 ? setting : AutomaticDeflection(brep);
}

// Declared with the id in the base library (OVId.h).
UnknownPTR<OVGrObject> OVId::GetOVGrObject(bool update, bool throwIfMissing) const {
    if (throwIfMissing && CADEntity::GetFromNumber(m_id) == nullptr) throw _Tr("No entity #" + std::to_string(m_id));
    UnknownPTR<OVGrObject> object(new EntityGraphicObject(m_id));
    if (update) object->Update();
    return object;
}

}  // namespace Orvant
