# Holds the bug report form to what GitHub needs to offer it (a form that does not
# parse is silently not offered) and to what a report of a real Mac must bring.
#   ruby tests/docs/check-issue-form.rb .github/ISSUE_TEMPLATE/bug_report.yml
require "yaml"

TYPES = %w[markdown textarea input dropdown checkboxes].freeze
# The fields a report needs, by id: the line, macOS, the model, the resolution,
# which display is primary, the lid, and how it was installed.
NEEDED = %w[line macos model resolution primary lid install].freeze

path = ARGV.fetch(0)
faults = []
form = YAML.safe_load(File.read(path))
faults << "no name" unless form["name"].is_a?(String) && !form["name"].empty?
faults << "no description" unless form["description"].is_a?(String) && !form["description"].empty?
body = form["body"]
faults << "no body" unless body.is_a?(Array) && !body.empty?
ids = []
Array(body).each_with_index do |element, at|
  type = element["type"]
  attributes = element["attributes"] || {}
  faults << "element #{at}: type #{type.inspect}" unless TYPES.include?(type)
  if type == "markdown"
    faults << "element #{at}: markdown without a value" unless attributes["value"].is_a?(String)
    next
  end
  faults << "element #{at}: no label" unless attributes["label"].is_a?(String) && !attributes["label"].empty?
  if type == "dropdown" && !(attributes["options"].is_a?(Array) && attributes["options"].all?(String))
    faults << "element #{at}: a dropdown without options"
  end
  id = element["id"]
  ids << id if id
  if NEEDED.include?(id) && element.dig("validations", "required") != true
    faults << "#{id}: not required"
  end
end
faults << "ids given twice: #{ids.select { |id| ids.count(id) > 1 }.uniq.join(", ")}" if ids.uniq.size != ids.size
(NEEDED - ids).each { |id| faults << "no field #{id}" }
faults.each { |fault| puts "#{path}: #{fault}" }
exit 1 unless faults.empty?
puts "#{path}: #{ids.size} fields, asking for #{NEEDED.join(", ")}"
