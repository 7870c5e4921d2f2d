-- Neovim's own LSP client asks veltrane-lsp for the symbols and the folding ranges of a file, a
-- workspace symbol, the definition of a used unit, and the definition, hover, references and
-- completion of a name declared in another file, and writes the answers to a JSON file, with the
-- symbols also as Neovim lists them (vim.lsp.buf.document_symbol's items). Everything comes from
-- the environment: VELTRANE_LSP, LSP_ROOT, LSP_FILE, LSP_OUT, and where given LSP_INIT (the
-- initializationOptions as JSON), LSP_QUERY (the workspace symbol asked for), LSP_LINE and
-- LSP_CHARACTER (where the definition is asked), LSP_NAME_LINE and LSP_NAME_CHARACTER (the name).
local env = vim.env
local indexed = false
local client_id = vim.lsp.start_client({
  cmd = { env.VELTRANE_LSP },
  root_dir = env.LSP_ROOT,
  init_options = env.LSP_INIT and vim.fn.json_decode(env.LSP_INIT) or nil,
  handlers = {
    -- The server says when the workspace is indexed, as the end of its progress (Neovim shows
    -- progress) or in its log; a workspace query waits for that.
    ['$/progress'] = function(err, result, ctx, config)
      if result.value.kind == 'end' and result.value.message:match('^indexed') then
        indexed = true
      end
      return vim.lsp.handlers['$/progress'](err, result, ctx, config)
    end,
    ['window/logMessage'] = function(_, result)
      if result.message:match('^indexed') then
        indexed = true
      end
    end,
  },
})
vim.cmd('edit ' .. vim.fn.fnameescape(env.LSP_FILE))
local bufnr = vim.api.nvim_get_current_buf()
vim.lsp.buf_attach_client(bufnr, client_id)
local client = vim.lsp.get_client_by_id(client_id)

local out = { indexed = vim.wait(60000, function() return indexed end, 20) }
local function ask(method, params)
  local response, err = client.request_sync(method, params, 60000, bufnr)
  return response or { error = tostring(err) }
end
local document = { uri = vim.uri_from_bufnr(bufnr) }
out.symbols = ask('textDocument/documentSymbol', { textDocument = document })
out.items = vim.lsp.util.symbols_to_items(out.symbols.result or {}, bufnr)
out.folding = ask('textDocument/foldingRange', { textDocument = document })
if env.LSP_QUERY then
  out.workspace = ask('workspace/symbol', { query = env.LSP_QUERY })
end
if env.LSP_LINE then
  out.definition = ask('textDocument/definition', {
    textDocument = document,
    position = { line = tonumber(env.LSP_LINE), character = tonumber(env.LSP_CHARACTER) },
  })
end
if env.LSP_NAME_LINE then
  local name = {
    textDocument = document,
    position = { line = tonumber(env.LSP_NAME_LINE), character = tonumber(env.LSP_NAME_CHARACTER) },
  }
  out.nameDefinition = ask('textDocument/definition', name)
  out.hover = ask('textDocument/hover', name)
  out.completion = ask('textDocument/completion', name)
  out.references = ask('textDocument/references', vim.tbl_extend('force', name, {
    context = { includeDeclaration = true },
  }))
end
vim.fn.writefile({ vim.fn.json_encode(out) }, env.LSP_OUT)
client.stop()
vim.wait(5000, function() return client.is_stopped() end, 20)
vim.cmd('qa!')
