#pragma once
// The renderer's GL objects that outlive a frame: its function table, the
// two programs, the stream's vertex array and buffers, the record texture;
// and the GL steps of drawing a frame.
#include <cstddef>
#include <string>
#include <vector>

#include "render/Frame.h"
#include "render/GlApi.h"

namespace qv::render {

class Pipeline {
 public:
  struct Program {
    GLuint id = 0;
    GLint viewport = -1;
    GLint textBase = -1;
    GLint records = -1;  // the uniform array, in the program for few texts
  };
  /// Byte sizes and segment counts of the two streams in the stream buffer
  /// ([depthTest]; the depth-tested one follows the other).
  struct Streams {
    std::size_t bytes[2] = {0, 0};
    std::size_t segments[2] = {0, 0};
  };

  /// Loads the functions, checks the context and builds the objects. On
  /// false, error says why and nothing is left to delete.
  bool Init(void* (*loader)(const char*));
  /// Deletes the objects; needs the context current.
  void Delete();

  /// The program for texts records and their upload (a uniform array or the
  /// record texture); adds the bytes sent to bytesUploaded.
  const Program& UseProgramWith(const std::vector<float>& records, std::size_t& bytesUploaded);
  /// Pads both streams and sends them in one buffer upload.
  Streams UploadStreams(FloatStream (&stream)[2], std::size_t& bytesUploaded) const;
  /// Blending on, culling and depth writes off, GL_LEQUAL; the depth test is
  /// set per pass.
  void SetDrawState() const;
  /// Points the bound vertex array's attributes at a stream starting at
  /// firstByte of the bound GL_ARRAY_BUFFER.
  void SetAttributes(std::size_t firstByte) const;
  /// Draws segments of the bound vertex array, records from textBase on.
  void DrawSegments(const Program& program, GLint textBase, std::size_t segments) const;

  /// A retained text's vertex array and buffer, holding segments padded as
  /// a stream.
  void UploadRetained(const std::vector<float>& stream, GLuint& vao, GLuint& buffer) const;

  GlFunctions gl;
  bool es = false;
  std::string error;
  std::string version;
  GLuint streamVao = 0;
  GLsizei maxRecordRows = 0;

 private:
  GLuint Compile(GLenum type, const std::string& source);
  bool Link(Program& program, bool uniformRecords);
  bool CheckVersion();

  Program m_programs[2];  // [records in the texture]: few texts, many texts
  GLuint m_streamBuffer = 0;
  GLuint m_indexBuffer = 0;  // kInstanceIndices, in every vertex array
  GLuint m_recordTexture = 0;
  GLsizei m_recordRows = 0;  // rows allocated
};

}  // namespace qv::render
