// The same job as `norvak <in> --answer duplicate bake -o <out>`, done with glTF-Transform: every
// mesh node's rotation and scale go into its mesh (a mesh used by several nodes is cloned first),
// the node keeps its place; then the file is written.
//   node peer-bake.mjs <in.glb> <out.glb>
import { NodeIO } from '@gltf-transform/core';
import { transformMesh } from '@gltf-transform/functions';

const [input, output] = process.argv.slice(2);
const io = new NodeIO();
const document = await io.read(input);
const seen = new Set();
for (const node of document.getRoot().listNodes()) {
  let mesh = node.getMesh();
  if (!mesh) continue;
  if (seen.has(mesh)) {
    mesh = mesh.clone();
    for (const primitive of mesh.listPrimitives()) {
      primitive.swap(primitive.getIndices(), primitive.getIndices()?.clone() ?? null);
      for (const semantic of primitive.listSemantics()) {
        const attribute = primitive.getAttribute(semantic);
        primitive.setAttribute(semantic, attribute.clone());
      }
    }
    node.setMesh(mesh);
  }
  seen.add(mesh);
  // World matrix without its translation: what moves into the mesh.
  const world = node.getWorldMatrix().slice();
  world[12] = world[13] = world[14] = 0;
  transformMesh(mesh, world);
  const location = node.getWorldTranslation();
  node.setRotation([0, 0, 0, 1]).setScale([1, 1, 1]).setTranslation(location);
}
await io.write(output, document);
