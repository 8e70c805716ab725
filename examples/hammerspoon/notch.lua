-- Hammerspoon: keeps the camera housing's figures in the global table `notch`, in
-- points, for your own drawing code: notch.width (the housing's width) and notch.top
-- (its depth below the top edge). Both stay nil until a housing has been seen.
-- notch.changed, if you set it to a function, is called with (width, top) whenever
-- they change.
--
-- Copy to ~/.hammerspoon/notch.lua and put require("notch") in init.lua. Needs
-- macOS, Hammerspoon and notchprobe, nothing else. The tool is called by its full
-- path, since hs.execute runs commands with Hammerspoon's own environment, not the
-- login shell's PATH: /opt/homebrew/bin/notchprobe (Homebrew on Apple silicon), or
-- else /usr/local/bin/notchprobe (Homebrew on Intel, the release archive, a source
-- install). Where it is installed elsewhere, put its path in the list below:
-- NOTCHPROBE is read too, but only from the environment Hammerspoon was started
-- with, which a shell profile does not reach.

notch = notch or {}

local places = { "/opt/homebrew/bin/notchprobe", "/usr/local/bin/notchprobe" }

-- Returns the command that runs the tool: NOTCHPROBE's, or the first of the places
-- that exists, asked afresh each time, so that a later install is found.
local function command()
  local tool = os.getenv("NOTCHPROBE")
  if tool == nil or tool == "" then
    for _, place in ipairs(places) do
      tool = place
      local file = io.open(place, "r")
      if file then
        file:close()
        break
      end
    end
  end
  -- hs.execute hands the command to a shell, so the path is quoted for it.
  return "'" .. (tool:gsub("'", [['\'']])) .. "' 2>/dev/null"
end

-- Measures again, and keeps the figures only when the primary display shows a
-- housing. NOTE: the tool prints 0.0 when it shows none (an external primary
-- display, a closed lid), so 0.0, null, a negative width, and any line that is
-- missing or does not parse leave the last good figures in place.
local function measure()
  local output, ok = hs.execute(command())
  -- Only an object goes to hs.json.decode, which logs an error for other text.
  if not ok or not output:match("^%s*{.*}%s*$") then
    return
  end
  local figures = hs.json.decode(output)
  if type(figures) ~= "table" then
    return
  end
  local width, top = figures.notchWidth, figures.top
  if type(width) ~= "number" or type(top) ~= "number" or not (width > 0 and width < math.huge) then
    return
  end
  if width ~= notch.width or top ~= notch.top then
    notch.width, notch.top = width, top
    if notch.changed then
      notch.changed(width, top)
    end
  end
end

-- NOTE: a watcher held only in a local is garbage-collected and stops without a
-- word, so it lives in a global. It fires when a display is added or removed, on a
-- resolution change and on Dock changes.
notchWatcher = hs.screen.watcher.new(measure):start()
measure()
